#pragma once

#include <vector>

class daeElement;

namespace zelvanor {

// Appends the element's children in document order, as daeElement::getChildren lists them.
// The DOM checks each child against those already listed, which is quadratic in the number of
// children: for a library of 40 000 geometries that check cost more than converting them.
void appendChildren(daeElement& element, std::vector<daeElement*>& children);

std::vector<daeElement*> childrenOf(daeElement& element);

}  // namespace zelvanor
