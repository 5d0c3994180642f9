// How the driver describes elements: transform, stage bounds and the texts inside them.
#pragma once

#include <nlohmann/json.hpp>

namespace vimble {

class Element;
class Stage;

// {"name","class","x","y","scaleX","scaleY","rotation","alpha","visible","bounds","texts"}, with
// bounds in stage pixels and every text field inside the element keyed by its path of part names.
nlohmann::json describeElement(const Element& e, const Stage& stage);

}  // namespace vimble
