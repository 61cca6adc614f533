// details.h: what --details adds to a report or a refusal, in words: the estimates, the residual, the spectral radius with its verdict, the first pass written out.
#pragma once

#include "convergence.h"

// The block after the report: the a-priori count beside the passes made, the
// a-posteriori estimate of the last pass, the residual, rho and what it
// means, and the first pass with its numbers.
void writeDetails(const RunFacts& run);

// The block after a refusal: the three norms, rho of the method's iteration
// matrix (or of both methods' where the code typed is neither) and the
// verdict in words. judged is the verdict already made for the method typed,
// or for simple iteration where the code is neither.
void writeRefusalDetails(const Matrix A, int N, int method, Norm tested, const Verdict& judged);
