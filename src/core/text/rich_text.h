#pragma once
// The text of a rich-text (RTF) document, for showing it in a plain text box.
#include <string>
#include <string_view>

namespace orva {

// The document's text as UTF-8: paragraphs and line breaks become LF, tabs
// stay, \'hh characters are read as Windows-1252 and \uN as Unicode; font,
// colour and style tables, pictures, objects and other destinations are left
// out. Input that is not RTF is returned as Windows-1252 text. Any bytes are
// read without fault.
std::string RtfToText(std::string_view rtf);

}  // namespace orva
