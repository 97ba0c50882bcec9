#include "pgmrun/line/options.h"

namespace pgmrun {

ProgramOptions options;

}  // namespace pgmrun
