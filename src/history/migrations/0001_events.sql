-- What the store is: its fingerprint salt and whether it keeps secrets in
-- clear. Written once, when the store is made.
CREATE TABLE store_meta (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

-- One row per recorded event. event_id is made by the recording program, so
-- an event delivered twice is found and not stored again; seq is the order in
-- which events reached the store. imei stays NULL until a read of the same
-- connection brings it.
CREATE TABLE events (
  seq @SERIAL_KEY@,
  event_id TEXT NOT NULL UNIQUE,
  at TEXT NOT NULL,
  operator_name TEXT NOT NULL,
  station TEXT NOT NULL,
  program TEXT NOT NULL,
  program_version TEXT NOT NULL,
  port TEXT NOT NULL,
  connection_id TEXT NOT NULL,
  imei TEXT,
  imsi TEXT,
  device_id TEXT,
  versions TEXT NOT NULL,
  kind TEXT NOT NULL,
  outcome TEXT NOT NULL
);
CREATE INDEX events_imei_at ON events (imei, at);
CREATE INDEX events_device_at ON events (device_id, at);
CREATE INDEX events_at ON events (at);
CREATE INDEX events_connection ON events (connection_id);

-- The settings an event touched, in the order it touched them.
CREATE TABLE changes (
  event_id TEXT NOT NULL REFERENCES events (event_id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  setting TEXT NOT NULL,
  before_value TEXT,
  after_value TEXT,
  PRIMARY KEY (event_id, position)
);
