// The message texts of the monitoring windows, in English and Korean, with their titles.
#pragma once

#include "ide/link/LinkMessages.h"

#include <string>

namespace kq::monitor::messages {

using link::LinkMessage;
using link::ProductTexts;

// The ladder monitor's toggle and its menu captions.
LinkMessage portHeldByTerminal(const ProductTexts& p);
LinkMessage downloadFirst(const ProductTexts& p);
std::string monitorOffCaption(const ProductTexts& p);   // while monitoring
std::string monitorStartCaption(const ProductTexts& p); // while not monitoring
// A poll that failed: the monitor stops and gives the port back.
LinkMessage pollFailed(const ProductTexts& p);

// Forced I/O.
enum class ForceCommand { On, Off, Release };
LinkMessage forcePortError(const ProductTexts& p, ForceCommand command);
LinkMessage forceAckError(const ProductTexts& p, ForceCommand command);
LinkMessage wrongPosition(const ProductTexts& p);

// Data modify.
LinkMessage dRegisterOnly(const ProductTexts& p);
LinkMessage noAck(const ProductTexts& p);
LinkMessage badValue(const ProductTexts& p);
LinkMessage registerOutOfRange(const ProductTexts& p, int dCount);

} // namespace kq::monitor::messages
