/*
 * Joins the error texts of a failed call: the document appends each present item's own text, so an
 * absent list gives an empty string.
 */
#include "models/error_document.h"

namespace models {

std::string TolvaerrorErrorsItems0::Error() const {
  if (MoreInfo.empty()) return Message;
  return Message + " For more details, refer to " + MoreInfo;
}

std::string Tolvaerror::Error() const {
  std::string text;
  if (!Errors) return text;
  for (const auto& item : *Errors) {
    if (item) text += item->Error() + "\n";
  }
  return text;
}

}  // namespace models
