#include "app/ResourceManager.h"

namespace velamen {

bool InitResourceManager() {
  // Skin selection needs the UI host's documents, which the program cannot
  // create yet; the run therefore ends here.
  return false;
}

}  // namespace velamen
