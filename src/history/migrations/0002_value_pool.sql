-- Per-unit values handed out to units on a provisioning line: a row is given
-- to one unit only, and a unit that had one gets the same one again.
CREATE TABLE value_pool (
  pool TEXT NOT NULL,
  position INTEGER NOT NULL,
  value_text TEXT NOT NULL,
  unit TEXT,
  claimed_at TEXT,
  PRIMARY KEY (pool, position),
  UNIQUE (pool, unit)
);
