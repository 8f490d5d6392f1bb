<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AboutBox</name>
    <message>
        <source>О программе tarvoConfig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <source>Нет сигнала (вибро)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>мастер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ответ сервера</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Включено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подтверждение от сервера</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ретрансляция пакетов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Только в горизонтальном положении</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Всегда включено</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вы&amp;ход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выбрать COM-порт...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключить устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отключить устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать настройки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузить настройки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конфигурирование</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Pages</name>
    <message>
        <source>СИЗ 1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 3:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 4:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 5:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 6:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 7:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ 8:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Общее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Голос</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Номер 1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Номер 2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Громкость (голос): [0 .. 5]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Громкость (звук): [0 .. 5]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Микрофон [0 .. 5]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Данные</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Период отправки данных<byte value="xd"/>
   на сервер (10~180сек):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точка доступа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Имя (APN):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Брокер:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Имя пользователя:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Топик(подписка):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Топик(публикация):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Период отправки данных с ретрансляцией (10~180сек):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Частотный план:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>СИЗ rssi [-128 .. 127 dBm]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Браслет:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Период считывания данных с браслета (1~60мин):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время сканирования BLE (1~8сек):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Датчики(внутр.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обездвиженность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T1 (0-7200сек.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T2 (0-7200сек.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T3 (0-7200сек.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T (0-600сек.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удар/Перегрузка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порог<byte value="xd"/>
срабатывания<byte value="xd"/>
[1g .. 15g]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Падение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порог<byte value="xd"/>
срабатывания<byte value="xd"/>
[1м .. 5м]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Датчики(внеш.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Газоанализатор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC-адрес:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Период (1~60мин):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Токен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вкл/Выкл (0~1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MMI тесты</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Звук</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вибро</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>Выбор COM-порта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Список:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarvo::ui::BusyStrip</name>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarvo::ui::WindowHistory</name>
    <message>
        <source>История: не записано, %1 в очереди</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
