/*
 * Describes the window's pages as fixed data. Each Page has a caption, sections and an optional
 * listingOrder of id ranges. A section can have a group box, rows of fields with read and set
 * buttons, and action buttons. A Button pairs a control id with a command name and an optional
 * index. Pages() builds this once on first use, and PageButtons, FindPageButton and PageMembers
 * walk it. An id of 0 means the label, group or button is absent. Captions are only marked with
 * QT_TRANSLATE_NOOP under the "Pages" context; they are translated where they are shown.
 */
#include "ui/window_layout.h"

#include <QtGlobal>
#include <algorithm>
#include <array>

#include "protocol/control_ids.h"

namespace tarvo::ui {
namespace {

namespace ctl = protocol::ctl;

Field Labelled(ControlId label, std::string_view caption, ControlId input) {
  return {label, caption, input};
}
// A checkbox, or a list that shares the label of the field above it.
Field Bare(ControlId input) {
  // Label 0 means no label; the walkers below skip every id 0.
  return {0, {}, input};
}

// Leaving out set gives an empty Button, whose id the walkers treat as absent, so the row gets
// only a read button.
Row Setting(Field field, Button read, Button set = {}) {
  return {.fields = {field}, .read = read, .set = set};
}

// The eight PPE tag rows: label, MAC edit, read, set at ids 1500 + 4n.
std::vector<Row> SizTagRows() {
  // Marked for translation only; the array holds the Russian source text.
  static constexpr std::array<std::string_view, 8> kCaptions{
      QT_TRANSLATE_NOOP("Pages", "СИЗ 1:"), QT_TRANSLATE_NOOP("Pages", "СИЗ 2:"),
      QT_TRANSLATE_NOOP("Pages", "СИЗ 3:"), QT_TRANSLATE_NOOP("Pages", "СИЗ 4:"),
      QT_TRANSLATE_NOOP("Pages", "СИЗ 5:"), QT_TRANSLATE_NOOP("Pages", "СИЗ 6:"),
      QT_TRANSLATE_NOOP("Pages", "СИЗ 7:"), QT_TRANSLATE_NOOP("Pages", "СИЗ 8:")};
  std::vector<Row> rows;
  for (int n = 0; n < 8; ++n) {
    // For n = 0 this gives label 1500, read 1502 and set 1503; for n = 7 it gives 1528, 1530 and
    // 1531. The next id, 1532, is the rssi row's label.
    const ControlId label = 1500 + 4 * n;
    rows.push_back(Setting(Labelled(label, kCaptions[static_cast<std::size_t>(n)],
                                    ctl::kSizTags[static_cast<std::size_t>(n)]),
                           {label + 2, "GetSizTag", n}, {label + 3, "SetSizTag", n}));
  }
  return rows;
}

// Pages() returns the pages in the order they are pushed here.
std::vector<Page> BuildPages() {
  std::vector<Page> pages;

  pages.push_back({QT_TRANSLATE_NOOP("Pages", "Общее"),
                   {{.rows = {Setting(Bare(ctl::kMasterFlag), {601, "GetMasterFlag"},
                                      {602, "SetMasterFlag"})}}}});

  // With a listingOrder, PageMembers lists this page range by range: 1002, then 1004, then
  // 1006–1007, and so on. The last range, 1016–1030, takes every member id in that span in
  // ascending order. Button pairs share a command and differ by index, e.g. GetVolume 0 for voice
  // and 1 for tone.
  pages.push_back(
      {QT_TRANSLATE_NOOP("Pages", "Голос"),
       {{.rows =
             {
                 Setting(Labelled(1002, QT_TRANSLATE_NOOP("Pages", "Номер 1:"),
                                  ctl::kGreenButtonNumber),
                         {1006, "GetButtonNumber", 0}, {1007, "SetButtonNumber", 0}),
                 Setting(
                     Labelled(1003, QT_TRANSLATE_NOOP("Pages", "Номер 2:"), ctl::kRedButtonNumber),
                     {1008, "GetButtonNumber", 1}, {1009, "SetButtonNumber", 1}),
                 Setting(Labelled(1010, QT_TRANSLATE_NOOP("Pages", "Громкость (голос): [0 .. 5]:"),
                                  ctl::kVoiceVolume),
                         {1014, "GetVolume", 0}, {1015, "SetVolume", 0}),
                 Setting(Labelled(1011, QT_TRANSLATE_NOOP("Pages", "Громкость (звук): [0 .. 5]:"),
                                  ctl::kToneVolume),
                         {1016, "GetVolume", 1}, {1017, "SetVolume", 1}),
                 Setting(Labelled(1018, QT_TRANSLATE_NOOP("Pages", "Микрофон [0 .. 5]:"),
                                  ctl::kMicGain),
                         {1020, "GetMicGain"}, {1021, "SetMicGain"}),
                 Setting(Labelled(1022, "IMEI:", ctl::kImei), {1024, "GetImei"}),
                 // A setting the device has no command for: its buttons run nothing.
                 Setting(Bare(ctl::kNoSignalVibro), {1029}, {1030}),
                 Setting(Labelled(1025, "IMSI:", ctl::kImsi), {1027, "GetImsi"}),
             }}},
       {{1002, 1002},
        {1004, 1004},
        {1006, 1007},
        {1003, 1003},
        {1005, 1005},
        {1008, 1009},
        {1010, 1010},
        {1012, 1012},
        {1014, 1015},
        {1011, 1011},
        {1013, 1013},
        {1016, 1030}}});

  // Three sections: one without a group box, then group boxes 1110 and 1115, each with its
  // caption.
  pages.push_back(
      {QT_TRANSLATE_NOOP("Pages", "Данные"),
       {
           {.rows =
                {
                    Setting(Labelled(1100, "ID:", ctl::kDeviceId), {1102, "GetDeviceId"}),
                    Setting(Bare(ctl::kServerAckFlag), {1104, "GetServerAckFlag"},
                            {1105, "SetServerAckFlag"}),
                    Setting(Labelled(
                                1106,
                                QT_TRANSLATE_NOOP(
                                    "Pages", "Период отправки данных\r\n   на сервер (10~180сек):"),
                                ctl::kDataPeriod),
                            {1108, "GetDataPeriod"}, {1109, "SetDataPeriod"}),
                }},
           {.group = 1110,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "Точка доступа"),
            .rows = {Setting(Labelled(1111, QT_TRANSLATE_NOOP("Pages", "Имя (APN):"), ctl::kApn),
                             {1113, "GetApn"}, {1114, "SetApn"})}},
           {.group = 1115,
            .groupCaption = "MQTT",
            .rows =
                {
                    Setting(Labelled(1116, QT_TRANSLATE_NOOP("Pages", "Брокер:"), ctl::kMqttBroker),
                            {1118, "GetMqttBroker"}, {1119, "SetMqttBroker"}),
                    Setting(Labelled(1120, QT_TRANSLATE_NOOP("Pages", "Имя пользователя:"),
                                     ctl::kMqttUsername),
                            {1122, "GetMqttUsername"}, {1123, "SetMqttUsername"}),
                    Setting(
                        Labelled(1124, QT_TRANSLATE_NOOP("Pages", "Пароль:"), ctl::kMqttPassword),
                        {1126, "GetMqttPassword"}, {1127, "SetMqttPassword"}),
                    Setting(Labelled(1128, QT_TRANSLATE_NOOP("Pages", "Порт:"), ctl::kMqttPort),
                            {1130, "GetMqttPort"}, {1131, "SetMqttPort"}),
                    Setting(Labelled(1132, QT_TRANSLATE_NOOP("Pages", "Топик(подписка):"),
                                     ctl::kMqttTopicSub),
                            {1134, "GetMqttTopic", 0}, {1135, "SetMqttTopic", 0}),
                    Setting(Labelled(1136, QT_TRANSLATE_NOOP("Pages", "Топик(публикация):"),
                                     ctl::kMqttTopicPub),
                            {1138, "GetMqttTopic", 1}, {1139, "SetMqttTopic", 1}),
                }},
       }});

  // The hop row holds a checkbox and a period under one read and one set, so a single command
  // carries both values.
  pages.push_back(
      {"LoRa",
       {{.rows = {
             Setting(Bare(ctl::kLoraEnableFlag), {1201, "GetLoraEnableFlag"},
                     {1202, "SetLoraEnableFlag"}),
             Setting(Bare(ctl::kLoraServerAckFlag), {1204, "GetLoraServerAckFlag"},
                     {1205, "SetLoraServerAckFlag"}),
             {.fields = {Bare(ctl::kLoraHopFlag),
                         Labelled(
                             1209,
                             QT_TRANSLATE_NOOP(
                                 "Pages", "Период отправки данных с ретрансляцией (10~180сек):"),
                             ctl::kLoraHopPeriod)},
              .read = {1207, "GetLoraHopData"},
              .set = {1208, "SetLoraHopData"}},
             Setting(Labelled(1211, "DEV_EUI:", ctl::kLoraDevEui), {1213, "GetLoraDevEui"},
                     {1214, "SetLoraDevEui"}),
             Setting(Labelled(1216, "APP_EUI:", ctl::kLoraAppEui), {1218, "GetLoraAppEui"},
                     {1219, "SetLoraAppEui"}),
             Setting(Labelled(1220, "APP_KEY:", ctl::kLoraAppKey), {1222, "GetLoraAppKey"},
                     {1223, "SetLoraAppKey"}),
             Setting(Labelled(1231, QT_TRANSLATE_NOOP("Pages", "Частотный план:"), ctl::kLoraBand),
                     {1233, "GetLoraBand"}, {1234, "SetLoraBand"}),
         }}}});

  pages.push_back(
      {"WiFi",
       {{.rows = {
             Setting(Bare(ctl::kWifiEnableFlag), {1301, "GetWifiEnableFlag"},
                     {1302, "SetWifiEnableFlag"}),
             Setting(Labelled(1303, "SSID:", ctl::kWifiSsid), {1305, "GetWifiSsid"},
                     {1306, "SetWifiSsid"}),
             Setting(Labelled(1307, QT_TRANSLATE_NOOP("Pages", "Пароль:"), ctl::kWifiPwd),
                     {1309, "GetWifiPwd"}, {1310, "SetWifiPwd"}),
         }}}});

  pages.push_back({"XNB",
                   {{.rows = {
                         Setting(Bare(ctl::kXnbEnableFlag), {1401, "GetXnbEnableFlag"},
                                 {1402, "SetXnbEnableFlag"}),
                         Setting(Labelled(1403, "ID:", ctl::kXnbId), {1405, "GetXnbId"}),
                     }}}});

  // The eight tag rows form a section with .columns = 2. The bracelet row puts a MAC, a list and a
  // period under one GetBracelet/SetBracelet pair.
  pages.push_back(
      {"BLE",
       {
           {.rows = SizTagRows(), .columns = 2},
           {.rows =
                {
                    Setting(
                        Labelled(1532, QT_TRANSLATE_NOOP("Pages", "СИЗ rssi [-128 .. 127 dBm]:"),
                                 ctl::kSizRssi),
                        {1534, "GetSizRssi"}, {1535, "SetSizRssi"}),
                    {.fields =
                         {Labelled(1536, QT_TRANSLATE_NOOP("Pages", "Браслет:"), ctl::kBraceletMac),
                          Bare(ctl::kBraceletType),
                          Labelled(1541,
                                   QT_TRANSLATE_NOOP(
                                       "Pages", "Период считывания данных с браслета (1~60мин):"),
                                   ctl::kBraceletPeriod)},
                     .read = {1539, "GetBracelet"},
                     .set = {1540, "SetBracelet"}},
                    Setting(Labelled(1543, "NameSpace:", ctl::kBleNamespace),
                            {1545, "GetBleNamespace"}, {1546, "SetBleNamespace"}),
                    Setting(Labelled(1547,
                                     QT_TRANSLATE_NOOP("Pages", "Время сканирования BLE (1~8сек):"),
                                     ctl::kBleScanTime),
                            {1549, "GetBlePeriod"}, {1550, "SetBleScanTime"}),
                }},
       }});

  // Here each set id is below its read id (1617 before 1618), while the listing puts read first:
  // 1600–1616, 1618, 1617, 1619–1622, 1624, 1623. setAboveRead is set on all three sensor rows.
  pages.push_back(
      {QT_TRANSLATE_NOOP("Pages", "Датчики(внутр.)"),
       {
           {.group = 1600,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "Обездвиженность"),
            .rows = {{.fields = {Bare(ctl::kImmobilityEnable),
                                 Labelled(1602, QT_TRANSLATE_NOOP("Pages", "T1 (0-7200сек.)"),
                                          ctl::kImmobilityT1),
                                 Labelled(1604, QT_TRANSLATE_NOOP("Pages", "T2 (0-7200сек.)"),
                                          ctl::kImmobilityT2),
                                 Labelled(1606, QT_TRANSLATE_NOOP("Pages", "T3 (0-7200сек.)"),
                                          ctl::kImmobilityT3),
                                 Labelled(1608, QT_TRANSLATE_NOOP("Pages", "T (0-600сек.)"),
                                          ctl::kImmobilityT),
                                 Bare(ctl::kImmobilityHorizontal)},
                      .read = {1610, "GetImmobilitySettings"},
                      .set = {1611, "SetImmobilitySettings"},
                      .setAboveRead = true}}},
           {.group = 1613,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "Удар/Перегрузка"),
            .rows = {{.fields = {Bare(ctl::kShockEnable),
                                 Labelled(1615,
                                          QT_TRANSLATE_NOOP(
                                              "Pages", "Порог\r\nсрабатывания\r\n[1g .. 15g]:"),
                                          ctl::kShockThreshold)},
                      .read = {1618, "GetShockSettings"},
                      .set = {1617, "SetShockSettings"},
                      .setAboveRead = true}},
            .placement = Placement::kBeside},
           {.group = 1619,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "Падение"),
            .rows = {{.fields = {Bare(ctl::kFfallEnable),
                                 Labelled(1621,
                                          QT_TRANSLATE_NOOP("Pages",
                                                            "Порог\r\nсрабатывания\r\n[1м .. 5м]:"),
                                          ctl::kFfallHeight)},
                      .read = {1624, "GetFfallSettings"},
                      .set = {1623, "SetFfallSettings"},
                      .setAboveRead = true}},
            .placement = Placement::kBeside},
       },
       {{1600, 1616}, {1618, 1618}, {1617, 1617}, {1619, 1622}, {1624, 1624}, {1623, 1623}}});

  // Both groups have only a set button; the shared read sits in a row of its own with no fields.
  // Its id, 1700, is the lowest, yet the listing places it after 1701–1716.
  pages.push_back(
      {QT_TRANSLATE_NOOP("Pages", "Датчики(внеш.)"),
       {
           {.group = 1701,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "Газоанализатор"),
            .rows = {{.fields = {Labelled(1702, QT_TRANSLATE_NOOP("Pages", "MAC-адрес:"),
                                          ctl::kGasAnalyzerMac),
                                 Labelled(1704, QT_TRANSLATE_NOOP("Pages", "Тип:"),
                                          ctl::kGasAnalyzerType),
                                 Labelled(1706, QT_TRANSLATE_NOOP("Pages", "Период (1~60мин):"),
                                          ctl::kGasAnalyzerPeriod)},
                      .set = {1708, "SetGasAnalyzerData"}}}},
           {.group = 1709,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "Токен"),
            .rows = {{.fields =
                          {Labelled(1710, QT_TRANSLATE_NOOP("Pages", "MAC-адрес:"), ctl::kTokenMac),
                           Labelled(1712, QT_TRANSLATE_NOOP("Pages", "Тип:"), ctl::kTokenType),
                           Labelled(1714, QT_TRANSLATE_NOOP("Pages", "Вкл/Выкл (0~1):"),
                                    ctl::kTokenOnOff)},
                      .set = {1716, "SetTokenData"}}},
            .placement = Placement::kBeside},
           // One read fills both groups; its button stands alone below them.
           {.rows = {{.read = {1700, "GetBleAuxData"}}}},
       },
       {{1701, 1716}, {1700, 1700}}});

  // A single checkbox with its read and set.
  pages.push_back({"GNSS",
                   {{.rows = {Setting(Bare(ctl::kGnssAlwaysFlag), {1901, "GetGnssAlwaysFlag"},
                                      {1902, "SetGnssAlwaysFlag"})}}}});

  // The MMI group has no rows, only four action buttons; ToggleLed takes index 0 or 1 for the LED.
  // The log row has 25 checkboxes, and columnHeights add up to 25. The listing moves 2029–2032
  // ahead of 2014–2028.
  pages.push_back(
      {QT_TRANSLATE_NOOP("Pages", "Сервис"),
       {
           {.group = 2000,
            .groupCaption = QT_TRANSLATE_NOOP("Pages", "MMI тесты"),
            .rows = {},
            .actions = {{{2001, "ToggleLed", 0}, "LED 1"},
                        {{2002, "ToggleLed", 1}, "LED 2"},
                        {{2003, "SwitchOnVoice"}, QT_TRANSLATE_NOOP("Pages", "Звук")},
                        {{2004, "SwitchOnVibro"}, QT_TRANSLATE_NOOP("Pages", "Вибро")}}},
           {.group = 2005,
            .groupCaption = "Logs",
            .rows =
                {{.fields =
                      {Bare(ctl::kLogGsmLl),     Bare(ctl::kLogGsmLlRx),  Bare(ctl::kLogGsmLlTx),
                       Bare(ctl::kLogGsm),       Bare(ctl::kLogWifiLl),   Bare(ctl::kLogWifiLlRx),
                       Bare(ctl::kLogWifiLlTx),  Bare(ctl::kLogWifi),     Bare(ctl::kLogXnbLl),
                       Bare(ctl::kLogXnbLlRx),   Bare(ctl::kLogXnbLlTx),  Bare(ctl::kLogXnb),
                       Bare(ctl::kLogLbleLl),    Bare(ctl::kLogLbleLlRx), Bare(ctl::kLogLbleLlTx),
                       Bare(ctl::kLogLble),      Bare(ctl::kLogGnssLl),   Bare(ctl::kLogGnssLlRx),
                       Bare(ctl::kLogGnssLlTx),  Bare(ctl::kLogGnss),     Bare(ctl::kLogBle),
                       Bare(ctl::kLogLora),      Bare(ctl::kLogSens),     Bare(ctl::kLogDisp),
                       Bare(ctl::kLogSaveInFile)},
                  .read = {2027, "GetLogFlags"},
                  .set = {2028, "SetLogFlags"},
                  .arrangement = FieldArrangement::kColumns,
                  .columnHeights = {4, 4, 4, 4, 4, 2, 2, 1}}}},
       },
       {{2000, 2013}, {2029, 2032}, {2014, 2028}}});

  return pages;
}

// Absent buttons, with id 0, are left out.
void AddButton(std::vector<Button>& out, const Button& b) {
  if (b.id != 0) out.push_back(b);
}

}  // namespace

// A function-local static is built once, with initialization the language makes thread-safe. The
// span refers to that static vector and stays valid for the program's life.
std::span<const Page> Pages() {
  static const std::vector<Page> pages = BuildPages();
  return pages;
}

// Order: page by page and section by section; within a section, action buttons first, then each
// row's read and then its set. Buttons with id 0 are left out; the rest are copied.
std::vector<Button> PageButtons() {
  std::vector<Button> buttons;
  for (const Page& page : Pages()) {
    for (const Section& section : page.sections) {
      for (const ActionButton& action : section.actions) AddButton(buttons, action.button);
      for (const Row& row : section.rows) {
        AddButton(buttons, row.read);
        AddButton(buttons, row.set);
      }
    }
  }
  return buttons;
}

// A linear search over the static data; the pointer returned stays valid. The first match wins,
// and nullptr means no page button has this id. Rows never match id 0.
const Button* FindPageButton(ControlId id) {
  for (const Page& page : Pages()) {
    for (const Section& section : page.sections) {
      for (const ActionButton& action : section.actions) {
        if (action.button.id == id) return &action.button;
      }
      for (const Row& row : section.rows) {
        if (row.read.id == id && id != 0) return &row.read;
        if (row.set.id == id && id != 0) return &row.set;
      }
    }
  }
  return nullptr;
}

// Gathers the non-zero ids of group boxes, action buttons, labels, inputs and row buttons, then
// sorts them. Without a listingOrder they come back ascending.
std::vector<ControlId> PageMembers(const Page& page) {
  std::vector<ControlId> ids;
  auto add = [&ids](ControlId id) {
    if (id != 0) ids.push_back(id);
  };
  for (const Section& section : page.sections) {
    add(section.group);
    for (const ActionButton& action : section.actions) add(action.button.id);
    for (const Row& row : section.rows) {
      for (const Field& field : row.fields) {
        add(field.label);
        add(field.input);
      }
      add(row.read.id);
      add(row.set.id);
    }
  }
  std::sort(ids.begin(), ids.end());
  if (page.listingOrder.empty()) return ids;
  std::vector<ControlId> listed;
  for (const IdRange& range : page.listingOrder) {
    for (ControlId id : ids) {
      // Each range adds the ids it covers in ascending order. An id outside every range is left
      // out, and an id inside two ranges appears twice.
      if (id >= range.first && id <= range.last) listed.push_back(id);
    }
  }
  return listed;
}

}  // namespace tarvo::ui
