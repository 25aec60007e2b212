/*
 * Holds the process-wide UI language behind one mutex, so the getter returns a whole copy even
 * while another thread sets it.
 */
#include "suitelink/AppLanguage.h"

#include <mutex>

namespace velamen {
namespace {

std::mutex g_lock;
std::wstring g_language = kDefaultAppLanguage;  // guarded by g_lock

}  // namespace

void SetAppLanguage(const std::wstring& code) {
  std::lock_guard guard(g_lock);
  g_language = code;
}

std::wstring AppLanguage() {
  std::lock_guard guard(g_lock);
  return g_language;
}

}  // namespace velamen
