#pragma once
// The host the core talks to. A null host (every call harmless) is
// installed at start; the application, the runner or a test installs its own.
#include "host/IHost.h"

namespace host_detail {
// The installed host; null while the null host answers.
extern IHost* installed;
IHost& NullHost();
}  // namespace host_detail

// Inline: the core asks for the host before every statement it runs.
inline IHost& Host() {
  IHost* host = host_detail::installed;
  return host ? *host : host_detail::NullHost();
}
// Installs host (not owned); nullptr puts the null host back. Returns the
// host installed before, nullptr when that was the null host.
IHost* SetHost(IHost* host);

// Installs a host for the lifetime of the guard and then restores the
// previous one.
class ScopedHost {
 public:
  explicit ScopedHost(IHost& host) : previous_(SetHost(&host)) {}
  ~ScopedHost() { SetHost(previous_); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  IHost* previous_;
};
