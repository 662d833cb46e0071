/*
 * Holds the installed host pointer and swaps it, handing back the previous one.
 */
#include "host/Host.h"

namespace host_detail {

IHost* installed = nullptr;

IHost& NullHost() {
  static IHost host;
  return host;
}

}  // namespace host_detail

IHost* SetHost(IHost* host) {
  IHost* previous = host_detail::installed;
  host_detail::installed = host;
  return previous;
}
