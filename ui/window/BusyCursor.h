#pragma once

#include "ui/window/ValtrinView.h"

// The busy cursor for as long as the object lives, so that it goes back to
// normal on every way out of a scope, an exception included.
class TBusyCursor {
 public:
  explicit TBusyCursor(IValtrinView& view) : FView(view) { FView.SetBusyCursor(true); }
  ~TBusyCursor() { FView.SetBusyCursor(false); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  IValtrinView& FView;
};
