#pragma once
// A trace examiner: finds the traces of one kind (a type code) as detail rows
// and deletes the checked ones. The privacy-check and trace-clean items call
// it by type; the order of the operations is fixed.
//
// Threads: Scan, Clean, GetCount and GetDetail run on the examination
// manager's worker; Stop comes from the UI thread while a scan runs and only
// asks the scan to end early.

#include <windows.h>

#include "examine/Detail.h"

namespace velamen {

// The kinds of trace, as the items name them.
inline constexpr int kTraceBrowserHistory = 0;
inline constexpr int kTraceWebPictures = 3;
inline constexpr int kTraceRecentFiles = 4;
inline constexpr int kTraceTempFiles = 5;
inline constexpr int kTraceWebVideos = 6;

class IPrivacyState {
 public:
  // Replaces the rows of the type by what is found now; count := their number.
  virtual HRESULT Scan(int type, int* count) = 0;
  virtual HRESULT Stop(int type) = 0;
  // Deletes what the checked rows of the type name; failures leave the trace
  // in place for the next scan to find again.
  virtual HRESULT Clean(int type) = 0;
  virtual int GetCount(int type) const = 0;
  // Null for a type the examiner does not serve or an index out of range.
  virtual DetailPtr GetDetail(int type, int index) const = 0;
  virtual ~IPrivacyState() = default;
};

}  // namespace velamen
