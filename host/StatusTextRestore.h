#pragma once
// The status text an operation found, put back when the operation ends,
// whichever way it ends: its progress texts ("Inserting... ", the run's
// "Calculating...") do not stay behind it.
#include <string>

#include "host/Host.h"

class StatusTextRestore {
 public:
  StatusTextRestore() : m_before(Host().StatusText()) {}
  ~StatusTextRestore() { Host().SetStatusText(m_before); }
  StatusTextRestore(const StatusTextRestore&) = delete;
  StatusTextRestore& operator=(const StatusTextRestore&) = delete;

 private:
  std::string m_before;
};
