// Joins the tokens of the input into words, links neighbouring letters and writes the
// form each token takes, in input order.
#pragma once

#include <vector>

#include "render/engine/BoundedOutput.h"
#include "render/engine/Token.h"

void writeForms(const std::vector<Token>& tokens, BoundedOutput& output);
