#pragma once
// Matrix algebra and constructors of the matrix language: inverse ('' ),
// transpose ('), Ident[n], m ~, Diag(m), the matrix product (**), Zero[r, c]
// and Unit[r, c] (subtypes 211 to 216, 219, 220). Every result is a new
// temporary of the environment with the new-matrix flag 0; operands are
// never changed.
