// Read requests with their waits.
#include "ide/monitor/MonitorReads.h"

namespace kq::monitor {

ReadResult MonitorReads::read(std::uint16_t address, bool word) {
    auto& port = c_.link.port;
    auto& link = c_.state();
    if (!port.isOpen())
        return ReadResult::PortError;
    // A late reply to an earlier request must never pass for the answer to this one.
    port.discardInput();
    if (word)
        c_.rs.SendReadWord(address);
    else
        c_.rs.SendReadByte(address);
    const std::uint32_t sent = link.sendCount;
    const int waited = word ? c_.rs.WaitForWordReply() : c_.rs.WaitForByteReply();
    if (link.sendCount != sent)
        return ReadResult::Interrupted;
    if (waited != 0)
        return port.isOpen() && port.inBufferCount() >= 0 ? ReadResult::NoReply : ReadResult::PortError;
    const std::string& reply = link.receiveBuffer;
    const std::size_t need = word ? 2 : 1;
    if (reply.size() < need)
        return ReadResult::NoReply;
    link.ReplyLow = static_cast<unsigned char>(reply[0]);
    if (word)
        link.ReplyHigh = static_cast<unsigned char>(reply[1]);
    return ReadResult::Ok;
}

} // namespace kq::monitor
