// The second base of a window that an owner keeps a plain pointer to: once the owner has set
// the slot, destroying the window (whoever destroys it, an MDI area for instance) nulls the
// owner's pointer, so the owner tests the pointer before every use.
//
//   profileView = new OutlineChartWidget(this);
//   profileView->setOwnerSlot(&profileView);
//
// A window lists it after its Qt base, so that qt_metacast("ThisPtr") finds this part.
#pragma once

class ThisPtr {
  public:
    ThisPtr() = default;
    ~ThisPtr() {
        if (ownerSlot) clearSlot(ownerSlot);
    }
    ThisPtr(const ThisPtr&) = delete;
    ThisPtr& operator=(const ThisPtr&) = delete;

    // `slot` is the owner's member that points at this window.
    template <typename Window>
    void setOwnerSlot(Window** slot) {
        ownerSlot = slot;
        clearSlot = [](void* member) { *static_cast<Window**>(member) = nullptr; };
    }

  private:
    void* ownerSlot = nullptr;
    // Writes null through ownerSlot with the member's own pointer type.
    void (*clearSlot)(void*) = nullptr;
};
