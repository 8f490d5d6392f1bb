// The about box: the program's name and version and the six version texts of
// the device. The queries run before the box is shown, on the window's worker
// like any operation; the box shows what they left:
//
//   auto versions = std::make_shared<protocol::VersionsResult>();
//   window.RunOperation(
//       [versions](protocol::OperationContext& ctx) { *versions = protocol::QueryVersions(ctx); },
//       [&window, versions] {
//         AboutBox::Run(versions->labels, &window,
//                       {&window.deviceChanges(), window.portName(),
//                        [](const std::string& name) { return ports::IsPortPresent(name); }});
//       });
//
// The box ends with 1 when the person closes it ("ОК", Esc, the close box) and
// with 0 when the device's port disappears while it is open.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/versions.h"

class QLabel;
class QPushButton;

namespace tarvo::ui {

class DeviceChangeNotifier;

namespace about_box {
inline constexpr int kProgram = 10000;
inline constexpr int kOk = 10007;
}  // namespace about_box

struct AboutBoxCaption {
  int id;  // 0: the dialog's title
  std::string_view text;
};

// The texts the box opens with; the six version labels (10001 to 10006) are
// replaced by what the queries found.
std::span<const AboutBoxCaption> AboutBoxCaptions();

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // Which port to watch while the box is open. The name is taken when the box
  // opens: the window empties its own at the same device change.
  struct PortWatch {
    DeviceChangeNotifier* changes = nullptr;
    std::string portName;  // empty: the box never closes by itself
    std::function<bool(const std::string&)> isPortPresent;
  };

  AboutBox(const protocol::VersionLabels& labels, PortWatch watch, QWidget* parent = nullptr);

  // Shows the box modally: 1 when closed by the person, 0 when the port went.
  static int Run(const protocol::VersionLabels& labels, QWidget* parent, PortWatch watch);

  QLabel* Label(int id) const;
  QPushButton& okButton() const { return *ok_; }

  // What a device change does: ends the box with 0 when the watched port is
  // gone.
  void CheckPort();

 protected:
  // Esc and the close box end the box as "ОК" does.
  void reject() override { done(1); }

 private:
  PortWatch watch_;
  std::array<QLabel*, 1 + protocol::kVersionModules.size()> labels_{};  // 10000 to 10006
  QPushButton* ok_ = nullptr;
};

}  // namespace tarvo::ui
