// The settings of P: that other statements read.
#include "pgmrun/line/options.h"

namespace pgmrun {

ProgramOptions options;

}  // namespace pgmrun
