#pragma once
// Everything the core asks of the application, as one object. Each service
// group has harmless defaults, so a host overrides only what it uses. The
// application's settings are data, not calls: Process().options.
#include "host/IAppHost.h"
#include "host/IMessageHost.h"
#include "host/IPaneHost.h"
#include "host/IProgressHost.h"
#include "host/IResultHost.h"
#include "host/IViewHost.h"

class IHost : public IAppHost,
              public IMessageHost,
              public IProgressHost,
              public IPaneHost,
              public IViewHost,
              public IResultHost {
 public:
  ~IHost() override = default;
};
