#pragma once
// The LAPACK routines the matrix kernels call, from the optimised BLAS and
// LAPACK library the core links (32-bit Fortran integers, column-major).
extern "C" {
// LU factorisation with partial pivoting: A = P L U, in place.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
// The inverse from dgetrf_'s factors, in place; lwork -1 asks for the best
// workspace size in work[0].
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork,
             int* info);
}
