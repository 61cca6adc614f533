// eigenvalues.h: the spectral radius of an iteration matrix, which tells whether the passes converge at all.
#pragma once

#include "itersolve.h"

// rho(M) = max |lambda| over the eigenvalues of M's leading N x N block (0
// for N <= 0): the passes X_{k+1} = M X_k + c converge from every start
// exactly when rho(M) < 1. NaN where it cannot be told: a number past the
// range of doubles, or an eigenvalue search that does not settle.
double spectralRadius(const Matrix M, int N);

// Seidel's iteration matrix T = (E - L)^-1 U, with L the strictly lower part
// of A and U the rest (the diagonal and above): a Seidel pass is
// X_{k+1} = T X_k + (E - L)^-1 B. Row by row, as the pass substitutes its new
// values: T[i][c] = U[i][c] + sum_{j < i} A[i][j] T[j][c], j from 0 up.
void seidelMatrix(const Matrix A, int N, Matrix T);
