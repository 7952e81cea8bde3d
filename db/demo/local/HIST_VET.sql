-- Demo messages of the clinic to the counter (double-click the clinic label of the counter to read them).
INSERT INTO msgcx (mensagem, data, hora, status) VALUES
  ('Tutor do REX (banho das 14h) pediu para ligar antes de entregar.', date('now', 'localtime'), '09:12:00', 0),
  ('Vacina da MEL confirmada para amanha as 10h.', date('now', 'localtime'), '10:40:00', 0);
