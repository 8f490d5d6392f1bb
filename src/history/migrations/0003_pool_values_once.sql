-- A pool holds each value once: a units file read again at every start of a
-- station, or by two stations at once, adds only the rows the pool lacks.
CREATE UNIQUE INDEX value_pool_once ON value_pool (pool, value_text);
