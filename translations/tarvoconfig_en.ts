<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AboutBox</name>
    <message>
        <source>О программе tarvoConfig</source>
        <translation>About tarvoConfig</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ChangeView</name>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Ключ: %1</source>
        <translation>Key: %1</translation>
    </message>
    <message>
        <source>Диапазон: %1 … %2</source>
        <translation>Range: %1 … %2</translation>
    </message>
    <message>
        <source>Длина: ровно %1 символов</source>
        <translation>Length: exactly %1 characters</translation>
    </message>
    <message>
        <source>Длина: до %1 символов</source>
        <translation>Length: up to %1 characters</translation>
    </message>
    <message>
        <source>включено</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выключено</source>
        <translation>off</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>На устройстве: %1</source>
        <translation>On the device: %1</translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <source>Нет сигнала (вибро)</source>
        <translation>Vibrate when no signal</translation>
    </message>
    <message>
        <source>мастер</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Ответ сервера</source>
        <translation>Server acknowledgement</translation>
    </message>
    <message>
        <source>Включено</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Подтверждение от сервера</source>
        <translation>Server acknowledgement</translation>
    </message>
    <message>
        <source>Ретрансляция пакетов</source>
        <translation>Packet relay</translation>
    </message>
    <message>
        <source>Только в горизонтальном положении</source>
        <translation>Horizontal position only</translation>
    </message>
    <message>
        <source>Всегда включено</source>
        <translation>Always on</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Конфигурация (*.json);;Все файлы (*)</source>
        <translation>Configuration (*.json);;All files (*)</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Вы&amp;ход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Выбрать COM-порт...</source>
        <translation>Select COM port...</translation>
    </message>
    <message>
        <source>Подключить устройство</source>
        <translation>Connect device</translation>
    </message>
    <message>
        <source>Отключить устройство</source>
        <translation>Disconnect device</translation>
    </message>
    <message>
        <source>Считать настройки</source>
        <translation>Read all settings</translation>
    </message>
    <message>
        <source>Загрузить настройки</source>
        <translation>Write all settings</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear fields</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Конфигурирование</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>История устройства...</source>
        <translation>Device history...</translation>
    </message>
    <message>
        <source>Настройки истории...</source>
        <translation>History settings...</translation>
    </message>
    <message>
        <source>Последние файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Записать изменённые</source>
        <translation>Write changed</translation>
    </message>
    <message>
        <source>Сравнить с устройством...</source>
        <translation>Compare with device...</translation>
    </message>
    <message>
        <source>Режим станции...</source>
        <translation>Station mode...</translation>
    </message>
</context>
<context>
    <name>Pages</name>
    <message>
        <source>СИЗ 1:</source>
        <translation>PPE 1:</translation>
    </message>
    <message>
        <source>СИЗ 2:</source>
        <translation>PPE 2:</translation>
    </message>
    <message>
        <source>СИЗ 3:</source>
        <translation>PPE 3:</translation>
    </message>
    <message>
        <source>СИЗ 4:</source>
        <translation>PPE 4:</translation>
    </message>
    <message>
        <source>СИЗ 5:</source>
        <translation>PPE 5:</translation>
    </message>
    <message>
        <source>СИЗ 6:</source>
        <translation>PPE 6:</translation>
    </message>
    <message>
        <source>СИЗ 7:</source>
        <translation>PPE 7:</translation>
    </message>
    <message>
        <source>СИЗ 8:</source>
        <translation>PPE 8:</translation>
    </message>
    <message>
        <source>Общее</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Голос</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>Номер 1:</source>
        <translation>Number 1:</translation>
    </message>
    <message>
        <source>Номер 2:</source>
        <translation>Number 2:</translation>
    </message>
    <message>
        <source>Громкость (голос): [0 .. 5]:</source>
        <translation>Volume (voice): [0 .. 5]:</translation>
    </message>
    <message>
        <source>Громкость (звук): [0 .. 5]:</source>
        <translation>Volume (tones): [0 .. 5]:</translation>
    </message>
    <message>
        <source>Микрофон [0 .. 5]:</source>
        <translation>Microphone [0 .. 5]:</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Период отправки данных<byte value="xd"/>
   на сервер (10~180сек):</source>
        <translation>Server upload
   interval (10~180 s):</translation>
    </message>
    <message>
        <source>Точка доступа</source>
        <translation>Access point</translation>
    </message>
    <message>
        <source>Имя (APN):</source>
        <translation>Name (APN):</translation>
    </message>
    <message>
        <source>Брокер:</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>Имя пользователя:</source>
        <translation>Username:</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Топик(подписка):</source>
        <translation>Topic (subscribe):</translation>
    </message>
    <message>
        <source>Топик(публикация):</source>
        <translation>Topic (publish):</translation>
    </message>
    <message>
        <source>Период отправки данных с ретрансляцией (10~180сек):</source>
        <translation>Relayed upload interval (10~180 s):</translation>
    </message>
    <message>
        <source>Частотный план:</source>
        <translation>Frequency plan:</translation>
    </message>
    <message>
        <source>СИЗ rssi [-128 .. 127 dBm]:</source>
        <translation>PPE RSSI [-128 .. 127 dBm]:</translation>
    </message>
    <message>
        <source>Браслет:</source>
        <translation>Wristband:</translation>
    </message>
    <message>
        <source>Период считывания данных с браслета (1~60мин):</source>
        <translation>Wristband read interval (1~60 min):</translation>
    </message>
    <message>
        <source>Время сканирования BLE (1~8сек):</source>
        <translation>BLE scan time (1~8 s):</translation>
    </message>
    <message>
        <source>Датчики(внутр.)</source>
        <translation>Internal sensors</translation>
    </message>
    <message>
        <source>Обездвиженность</source>
        <translation>Immobility</translation>
    </message>
    <message>
        <source>T1 (0-7200сек.)</source>
        <translation>T1 (0-7200 s)</translation>
    </message>
    <message>
        <source>T2 (0-7200сек.)</source>
        <translation>T2 (0-7200 s)</translation>
    </message>
    <message>
        <source>T3 (0-7200сек.)</source>
        <translation>T3 (0-7200 s)</translation>
    </message>
    <message>
        <source>T (0-600сек.)</source>
        <translation>T (0-600 s)</translation>
    </message>
    <message>
        <source>Удар/Перегрузка</source>
        <translation>Impact/Overload</translation>
    </message>
    <message>
        <source>Порог<byte value="xd"/>
срабатывания<byte value="xd"/>
[1g .. 15g]:</source>
        <translation>Trigger
threshold
[1g .. 15g]:</translation>
    </message>
    <message>
        <source>Падение</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>Порог<byte value="xd"/>
срабатывания<byte value="xd"/>
[1м .. 5м]:</source>
        <translation>Trigger
threshold
[1m .. 5m]:</translation>
    </message>
    <message>
        <source>Датчики(внеш.)</source>
        <translation>External sensors</translation>
    </message>
    <message>
        <source>Газоанализатор</source>
        <translation>Gas detector</translation>
    </message>
    <message>
        <source>MAC-адрес:</source>
        <translation>MAC address:</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Период (1~60мин):</source>
        <translation>Interval (1~60 min):</translation>
    </message>
    <message>
        <source>Токен</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Вкл/Выкл (0~1):</source>
        <translation>On/Off (0~1):</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>MMI тесты</source>
        <translation>MMI tests</translation>
    </message>
    <message>
        <source>Звук</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Вибро</source>
        <translation>Vibrate</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>Выбор COM-порта</source>
        <translation>Select COM Port</translation>
    </message>
    <message>
        <source>Список:</source>
        <translation>Ports:</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SettingsWrite</name>
    <message>
        <source>записано</source>
        <translation>written</translation>
    </message>
    <message>
        <source>не принято: %1</source>
        <translation>did not take: %1</translation>
    </message>
    <message>
        <source>ошибка: %1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>записано, но не прочитано обратно</source>
        <translation>written, but not read back</translation>
    </message>
    <message>
        <source>не записано: отменено</source>
        <translation>not written: cancelled</translation>
    </message>
    <message>
        <source>не записано: нет значения</source>
        <translation>not written: no value</translation>
    </message>
</context>
<context>
    <name>StationView</name>
    <message>
        <source>Горит зелёный светодиод?</source>
        <translation>Is the green LED on?</translation>
    </message>
    <message>
        <source>Горит красный светодиод?</source>
        <translation>Is the red LED on?</translation>
    </message>
    <message>
        <source>Слышен звук?</source>
        <translation>Is the sound audible?</translation>
    </message>
    <message>
        <source>Вибрирует устройство?</source>
        <translation>Is the device vibrating?</translation>
    </message>
    <message>
        <source>Зелёный светодиод</source>
        <translation>Green LED</translation>
    </message>
    <message>
        <source>Красный светодиод</source>
        <translation>Red LED</translation>
    </message>
    <message>
        <source>Звук</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Вибрация</source>
        <translation>Vibration</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::BusyStrip</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::CompareDialog</name>
    <message>
        <source>Сравнение с устройством</source>
        <translation>Compare with device</translation>
    </message>
    <message>
        <source>Только различия</source>
        <translation>Differences only</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>На устройстве</source>
        <translation>On the device</translation>
    </message>
    <message>
        <source>В окне</source>
        <translation>In the window</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Записать выбранные</source>
        <translation>Write selected</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Различия</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>(не прочитано)</source>
        <translation>(not read)</translation>
    </message>
    <message>
        <source>(не отправляется, пока настройка выключена)</source>
        <translation>(not sent while the setting is off)</translation>
    </message>
    <message>
        <source>Различий: %1 из %2</source>
        <translation>Differences: %1 of %2</translation>
    </message>
    <message>
        <source>не записано: %1</source>
        <translation>not written: %1</translation>
    </message>
    <message>
        <source>(нет значения для записи)</source>
        <translation>(no value to write)</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::HistoryDialog</name>
    <message>
        <source>Подключение</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Чтение</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Считать настройки</source>
        <translation>Read all settings</translation>
    </message>
    <message>
        <source>Загрузить настройки</source>
        <translation>Write all settings</translation>
    </message>
    <message>
        <source>Записать изменённые</source>
        <translation>Write changed</translation>
    </message>
    <message>
        <source>Записать выбранные</source>
        <translation>Write selected</translation>
    </message>
    <message>
        <source>Чтение профиля</source>
        <translation>Profile read</translation>
    </message>
    <message>
        <source>Запись профиля</source>
        <translation>Profile write</translation>
    </message>
    <message>
        <source>Станция</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>успешно %1 из %2</source>
        <translation>%1 of %2 succeeded</translation>
    </message>
    <message>
        <source>История устройства — IMEI %1</source>
        <translation>Device History — IMEI %1</translation>
    </message>
    <message>
        <source>История: %1</source>
        <translation>History: %1</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Оператор</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Было</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Стало</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Открыть как конфигурацию</source>
        <translation>Open as configuration</translation>
    </message>
    <message>
        <source>Экспорт...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Настройки события: было → стало</source>
        <translation>Settings of the event: before → after</translation>
    </message>
    <message>
        <source>В истории нет событий этого устройства.</source>
        <translation>The history holds no events of this device.</translation>
    </message>
    <message>
        <source>История недоступна: %1</source>
        <translation>History unavailable: %1</translation>
    </message>
    <message>
        <source>Значения события внесены в окно: %1. На устройство ничего не отправлено.</source>
        <translation>The event&apos;s values are now in the window: %1. Nothing was sent to the device.</translation>
    </message>
    <message>
        <source>Пароли и ключи хранятся в истории только как отпечатки и не могут быть восстановлены; их поля оставлены как были: %1.</source>
        <translation>Passwords and keys are kept in the history as fingerprints only and cannot be restored; their fields were left as they were: %1.</translation>
    </message>
    <message>
        <source>Не удалось записать файл: %1</source>
        <translation>Could not write the file: %1</translation>
    </message>
    <message>
        <source>Сервисная запись сохранена в %1.</source>
        <translation>Service record saved to %1.</translation>
    </message>
    <message>
        <source>Экспорт истории устройства</source>
        <translation>Export Device History</translation>
    </message>
    <message>
        <source>Страницы HTML (*.html)</source>
        <translation>HTML pages (*.html)</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::HistorySettingsDialog</name>
    <message>
        <source>Хранилище: %1</source>
        <translation>Store: %1</translation>
    </message>
    <message>
        <source>Движок: %1</source>
        <translation>Engine: %1</translation>
    </message>
    <message>
        <source>Ещё не создано: оно создаётся при записи первого события.</source>
        <translation>Not created yet: it is created when the first event is recorded.</translation>
    </message>
    <message>
        <source>Недоступно: %1</source>
        <translation>Unavailable: %1</translation>
    </message>
    <message>
        <source>Версия схемы: %1</source>
        <translation>Schema version: %1</translation>
    </message>
    <message>
        <source>Событий: %1</source>
        <translation>Events: %1</translation>
    </message>
    <message>
        <source>Пароли и ключи: хранятся открыто</source>
        <translation>Passwords and keys: stored in clear</translation>
    </message>
    <message>
        <source>Пароли и ключи: хранятся как отпечатки</source>
        <translation>Passwords and keys: stored as fingerprints</translation>
    </message>
    <message>
        <source>Настройки истории</source>
        <translation>History Settings</translation>
    </message>
    <message>
        <source>Где ведётся история</source>
        <translation>Where the history is kept</translation>
    </message>
    <message>
        <source>Задана переменная окружения TARVOCONFIG_DB: пока она задана, история ведётся там, куда она указывает, а выбор ниже вступит в силу без неё.</source>
        <translation>TARVOCONFIG_DB is set: while it is, the history is kept where it points, and the choice below takes effect once it is unset.</translation>
    </message>
    <message>
        <source>Вести историю</source>
        <translation>Keep the history</translation>
    </message>
    <message>
        <source>в файле SQLite на этом ПК: %1</source>
        <translation>in an SQLite file on this PC: %1</translation>
    </message>
    <message>
        <source>в базе PostgreSQL, общей для нескольких ПК:</source>
        <translation>in a PostgreSQL database shared by several PCs:</translation>
    </message>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Строка подключения начинается с postgresql://</source>
        <translation>A connection string begins with postgresql://</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::MainWindow</name>
    <message>
        <source>Подключение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Изменения</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>Изменено: %1</source>
        <translation>Changed: %1</translation>
    </message>
    <message>
        <source>Не подключено</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Конфигурирование → Выбрать COM-порт...</source>
        <translation>Configure → Select COM port...</translation>
    </message>
    <message>
        <source>не подключено</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>Идёт операция</source>
        <translation>Operation in progress</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Файл %1 не открыт: ничего не изменено.</source>
        <translation>File %1 was not opened: nothing changed.</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Записать изменённые</source>
        <translation>Write changed</translation>
    </message>
    <message>
        <source>Записано: %1 из %2</source>
        <translation>Written: %1 of %2</translation>
    </message>
    <message>
        <source>Ничего не записано: настройки не подходят устройству</source>
        <translation>Nothing written: the settings do not fit the device</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Сохранить изменения в файл?</source>
        <translation>Save the changes to a file?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::SettingSearch</name>
    <message>
        <source>Поиск настройки</source>
        <translation>Search settings</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::StationView</name>
    <message>
        <source>Режим станции</source>
        <translation>Station mode</translation>
    </message>
    <message>
        <source>Обзор...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Базовая конфигурация:</source>
        <translation>Base configuration:</translation>
    </message>
    <message>
        <source>Значения устройств (CSV):</source>
        <translation>Per-unit values (CSV):</translation>
    </message>
    <message>
        <source>Конфигурация (*.json)</source>
        <translation>Configuration (*.json)</translation>
    </message>
    <message>
        <source>Значения устройств (*.csv)</source>
        <translation>Per-unit values (*.csv)</translation>
    </message>
    <message>
        <source>Спрашивать оператора</source>
        <translation>Ask the operator</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>в работе...</source>
        <translation>working...</translation>
    </message>
    <message>
        <source>ГОТОВО (%1 с)</source>
        <translation>DONE (%1 s)</translation>
    </message>
    <message>
        <source>уже настроен</source>
        <translation>already provisioned</translation>
    </message>
    <message>
        <source>ОШИБКА: %1</source>
        <translation>FAILED: %1</translation>
    </message>
    <message>
        <source>ОСТАНОВЛЕНО: %1</source>
        <translation>STOPPED: %1</translation>
    </message>
    <message>
        <source>%1, IMEI %2: %3</source>
        <translation>%1, IMEI %2: %3</translation>
    </message>
    <message>
        <source>Готово: %1   Ошибок: %2   Устройств в час: %3</source>
        <translation>Done: %1   Failed: %2   Units per hour: %3</translation>
    </message>
</context>
<context>
    <name>tarvo::ui::WindowHistory</name>
    <message>
        <source>История: не записано, %1 в очереди</source>
        <translation>History: not recorded, %1 queued</translation>
    </message>
</context>
</TS>
