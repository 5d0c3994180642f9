// The runtime's capability summary: key=value pairs, URL-encoded and joined by '&'.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vimble {

using Capability = std::pair<std::string, std::string>;

// "os=Linux&screen=1080x1920&renderer=opengl": plain ASCII, whatever the values hold.
std::string capabilitySummary(const std::vector<Capability>& pairs);

}  // namespace vimble
