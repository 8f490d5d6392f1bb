// Checkbox captions until the control table carries them.
#pragma once

#include <string_view>

#include "protocol/form.h"

namespace tarvo::ui {

// Looks up a checkbox caption by control id; one caption is shared by six ids, and the order of
// the cases has no effect on which one is chosen.
inline std::string_view PendingCheckboxCaption(protocol::ControlId id) {
  switch (id) {
    case 600:
      return "мастер";
    case 1028:
      return "Нет сигнала (вибро)";
    case 1103:
      return "Ответ сервера";
    case 1200:
    case 1300:
    case 1400:
    case 1601:
    case 1614:
    case 1620:
      return "Включено";
    case 1203:
      return "Подтверждение от сервера";
    case 1206:
      return "Ретрансляция пакетов";
    case 1612:
      return "Только в горизонтальном положении";
    case 1900:
      return "Всегда включено";
    case 2006:
      return "GSM_LL";
    case 2007:
      return "GSM_LL rx";
    case 2008:
      return "GSM_LL tx";
    case 2009:
      return "GSM";
    case 2010:
      return "WiFi_LL";
    case 2011:
      return "WiFi_LL rx";
    case 2012:
      return "WiFi_LL tx";
    case 2013:
      return "WiFi";
    case 2029:
      return "XNB_LL";
    case 2030:
      return "XNB_LL rx";
    case 2031:
      return "XNB_LL tx";
    case 2032:
      return "XNB";
    case 2014:
      return "LBLE_LL";
    case 2015:
      return "LBLE_LL rx";
    case 2016:
      return "LBLE_LL tx";
    case 2017:
      return "LBLE";
    case 2018:
      return "GNSS_LL";
    case 2019:
      return "GNSS_LL rx";
    case 2020:
      return "GNSS_LL tx";
    case 2021:
      return "GNSS";
    case 2022:
      return "BLE";
    case 2023:
      return "LORA";
    case 2024:
      return "SENS";
    case 2025:
      return "DISP";
    case 2026:
      return "Save in file";
  }
  // Any id not listed above gets a default-constructed, empty view, so a caller can tell "no
  // caption here" by empty().
  return {};
}

}  // namespace tarvo::ui
