#pragma once
// Two helpers on matrices of the library: the dot product of two matrices
// of one shape, and resizing a one-column matrix in place.
#include <cstdint>

class Matrix;

// The sum of a(i) x b(i) over all elements in storage order. Matrices of
// different counts or lower bounds are described on the error stream and
// raise "The matrices above are incompatible" (0.0 when that returns).
double DotProduct(const Matrix& a, const Matrix& b);

// The rows of a one-column matrix become lo .. hi: new elements are 0, kept
// ones stay. Fewer than one row raises "can't resize vector to a
// non-positive number of elems" and changes nothing; a matrix that views
// look into raises "Failed assertion \n".
void ResizeVector(Matrix& vector, std::int32_t lo, std::int32_t hi);
