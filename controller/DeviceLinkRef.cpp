/*
 * Attaching a non-null link also installs the transfer gate; null only clears the reference.
 */
#include "controller/DeviceLinkRef.h"

#include "controller/StringsVerified.h"
#include "device/Hid_Thread.h"

DeviceLinkRef &DeviceLinkRef::operator=(Hid_Thread *link)
{
    m_link = link;
    if (m_link)
        m_link->setTransferGate(&keyloom::transfersAllowed);
    return *this;
}
