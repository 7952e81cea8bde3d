-- Local file PEDIDOS: the colour of each store-request status.
CREATE TABLE STATUS (
  ID     INTEGER PRIMARY KEY,
  STATUS TEXT COLLATE NOCASE,
  COR    INTEGER
);
