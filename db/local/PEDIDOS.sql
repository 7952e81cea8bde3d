-- Local file PEDIDOS: the row colour of each store-request status code (Windows colour 0x00BBGGRR).
CREATE TABLE STATUS (
  ID     INTEGER PRIMARY KEY,
  Codigo INTEGER NOT NULL,
  COR    INTEGER NOT NULL DEFAULT 16777215
);
CREATE UNIQUE INDEX ix_STATUS_Codigo ON STATUS (Codigo);
-- 1 open (white), 2 in separation (light blue), 3 delivered (light green).
INSERT INTO STATUS (Codigo, COR) VALUES (1, 16777215), (2, 16768200), (3, 12648384);
