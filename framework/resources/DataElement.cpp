/*
 * Gives lists deep-copy behaviour: a list owns its elements through raw pointers, so copying goes
 * through Duplicate, which recurses into nested lists.
 */
#include "framework/resources/DataElement.h"

namespace Zuvi {

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(other) {
  elements.reserve(other.elements.size());
  for (const DataElement* e : other.elements) elements.push_back(e->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
  if (this == &other) return *this;
  // Copying before Clear lets the source be a list nested inside this one.
  std::vector<DataElement*> copies;
  copies.reserve(other.elements.size());
  for (const DataElement* e : other.elements) copies.push_back(e->Duplicate());
  Clear();
  elements = std::move(copies);
  isList = true;
  return *this;
}

ListDataElement::~ListDataElement() { Clear(); }

void ListDataElement::Clear() {
  for (DataElement* e : elements) delete e;
  elements.clear();
}

}  // namespace Zuvi
