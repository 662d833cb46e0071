#pragma once
// The BLAS and LAPACK routines the matrix kernels call, from the optimised BLAS and
// LAPACK library the core links (32-bit Fortran integers, column-major).
extern "C" {
// C = alpha op(A) op(B) + beta C (declared as Eigen's BLAS header does).
int dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
           const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
           const int* ldc);
// LU factorisation with partial pivoting: A = P L U, in place.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
// The inverse from dgetrf_'s factors, in place; lwork -1 asks for the best
// workspace size in work[0].
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork,
             int* info);
}
