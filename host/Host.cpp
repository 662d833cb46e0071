#include "host/Host.h"

namespace {

IHost& NullHost() {
  static IHost host;
  return host;
}

IHost*& CurrentHost() {
  static IHost* host = &NullHost();
  return host;
}

}  // namespace

IHost& Host() { return *CurrentHost(); }

IHost* SetHost(IHost* host) {
  IHost* previous = CurrentHost();
  CurrentHost() = host ? host : &NullHost();
  return previous == &NullHost() ? nullptr : previous;
}
