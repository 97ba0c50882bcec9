// The one graphics pen of G:.
#include "pgmrun/screen/pen.h"

namespace pgmrun {

PenState pen;

}  // namespace pgmrun
