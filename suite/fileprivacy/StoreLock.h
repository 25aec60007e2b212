#pragma once
// Serialises changes to the plug-in's stored state across every process
// that has the plug-in loaded: each change reads, decides and writes under
// one named mutex.

#include "common/UniqueHandle.h"

namespace velamen::fileprivacy {

class StoreLock {
 public:
  StoreLock();
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  ScopedHandle mutex_;
  bool owned_ = false;  // false only when the mutex could not be had at all
};

}  // namespace velamen::fileprivacy
