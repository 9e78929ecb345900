// Bodies of a hostile service, made as the client reads them: a compression bomb, an endless body,
// a trickle.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plimo::sim {

// Serves a gzip body, in layers gzip streams one inside the other, that expands to expandedBytes
// zeros; a few kilobytes on the wire for each megabyte of the last layer.
void ServeGzipBomb(httplib::Response& response, int layers, uint64_t expandedBytes);

// Serves HTML filler without end: chunked, or under a Content-Length of announcedLength.
void ServeEndlessBody(httplib::Response& response, std::optional<uint64_t> announcedLength);

}  // namespace plimo::sim
