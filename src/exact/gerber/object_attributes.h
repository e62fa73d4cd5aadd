// Object attributes: the net that %TO.N names for the objects created after it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

struct ReaderState;

// The nets the file has named, and the one its new objects belong to.
struct NetAttribute {
  NetId current = kNoNet;
  std::unordered_map<std::string, NetId> ids;
};

// "%TO.N,GND*%" (the text after "TO": ".N,GND"): the objects created from
// here on belong to the net GND. Of several nets ("%TO.N,A,B*%", an object
// that joins two) the first is its net; "" and "N/C" name none. Other
// object attributes (.P, .C, user attributes) say nothing about the drawing.
void setObjectAttribute(ReaderState& state, std::string_view text);
// "%TD*%" deletes every attribute, "%TD.N*%" the net only.
void deleteAttribute(ReaderState& state, std::string_view text);

// A field value with its escapes read: "REF\u002A" is "REF*", "\U0001F600"
// the code point in UTF-8. A backslash that begins no escape stays.
std::string unescapedField(std::string_view field);

}  // namespace plotvex::exact
