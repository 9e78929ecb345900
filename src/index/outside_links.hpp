// Which links of a saved page the book keeps as links to the web: only addresses that a strict URL
// parser reads whole, since a reader, and the book's validators, refuse a book with one it cannot.
#pragma once

#include <string_view>

namespace plimo {

// An absolute http or https address with a host, or a mailto address with a recipient, of nothing but
// the characters an address may hold, each '%' opening an escape and at most one '#'.
bool IsValidOutsideLink(std::string_view href);

}  // namespace plimo
