/*
 * Opens a raw pseudo-terminal pair and returns both ends owned, with the master non-blocking and
 * neither end inherited across exec.
 */
#include "sys/pseudo_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>

namespace tarvo::sys {

std::optional<PseudoTerminal> OpenPseudoTerminal() {
  int masterFd = -1;
  int slaveFd = -1;
  std::array<char, 128> name{};
  termios raw{};
  ::cfmakeraw(&raw);
  // CLOCAL ignores modem control lines and CREAD enables the receiver, so the port side reads like
  // a plain local serial line.
  raw.c_cflag |= CLOCAL | CREAD;
  if (::openpty(&masterFd, &slaveFd, name.data(), &raw, nullptr) != 0) return std::nullopt;
  PseudoTerminal pty{UniqueFd(masterFd), std::string(name.data()), UniqueFd(slaveFd)};
  ::fcntl(masterFd, F_SETFD, FD_CLOEXEC);
  ::fcntl(slaveFd, F_SETFD, FD_CLOEXEC);
  ::fcntl(masterFd, F_SETFL, ::fcntl(masterFd, F_GETFL) | O_NONBLOCK);
  return pty;
}

}  // namespace tarvo::sys
