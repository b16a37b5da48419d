#pragma once

class Hid_Thread;

// The device link as the controller's services hold it (not owned). Attaching a link also
// installs the controller's transfer gate on it (the language check of
// controller/StringsVerified.h), so a link attached by the window, keyloomctl or a test
// stops sending while the loaded language file is unverified.
class DeviceLinkRef
{
public:
    DeviceLinkRef &operator=(Hid_Thread *link);

    operator Hid_Thread *() const { return m_link; }
    Hid_Thread *operator->() const { return m_link; }

private:
    Hid_Thread *m_link = nullptr;
};
