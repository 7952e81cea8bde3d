-- Local file HIST_VET: the clinic's messages to the counter (written by the clinic, read and marked
-- read by the counter) and the camera table of the counter's webcam view.
-- Text compares ignore case (COLLATE NOCASE), dates are ISO text (yyyy-MM-dd), times hh:mm:ss.

-- One message of the clinic; status 0 unread, 1 read.
CREATE TABLE msgcx (
  ID       INTEGER PRIMARY KEY,
  mensagem TEXT COLLATE NOCASE,
  data     TEXT,
  hora     TEXT,
  status   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_msgcx_status ON msgcx (status);

-- Computers whose webcam the counter may show: ATIVO 1 = the view is active for that computer.
CREATE TABLE CAMERAS (
  COMPUTADOR TEXT COLLATE NOCASE PRIMARY KEY,
  ATIVO      INTEGER NOT NULL DEFAULT 0
);
