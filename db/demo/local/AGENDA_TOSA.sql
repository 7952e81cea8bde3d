-- Demo grooming book: the column titles (with the service codes each groomer offers) and the block
-- password of agendas 6 ("A5"), 1, 2, 3 and 5; the groomers, whose passwords are hashed with this file's
-- salt row (ANA 1111, BRUNO 2222, CAROL 3333, DIEGO 4444, EVA 5555: identifications A to E); a weekly
-- block on today's weekday; a week of bookings around today. Block password of every agenda: tosa1.
INSERT INTO CHAVE_SENHAS (ID, SAL, OPSLIMIT, MEMLIMIT) VALUES (1, '3b8e1f2a6c4d5e7f9a0b1c2d3e4f5a6b', 2, 67108864);

INSERT INTO Colunas (IdAgenda, Coluna1, Coluna2, Coluna3, Coluna4, Coluna5, Coluna6, Senha) VALUES
  (6, 'ANA BA HI TO', 'BRUNO BA HI TO TE', 'CAROL BA RA BB', 'DIEGO BA HI', 'EVA BA TO TE RA BB', NULL, 'tosa1'),
  (1, 'ANA BA HI TO', 'BRUNO BA HI TO TE', 'CAROL BA RA BB', NULL, NULL, NULL, 'tosa1'),
  (2, 'ANA BA HI TO', 'BRUNO BA HI TO TE', 'CAROL BA RA BB', 'DIEGO BA HI', NULL, NULL, 'tosa1'),
  (3, 'ANA BA HI TO', 'BRUNO BA HI TO TE', 'CAROL BA RA BB', NULL, NULL, NULL, 'tosa1'),
  (5, 'ANA BA HI TO', 'BRUNO BA HI TO TE', 'CAROL BA RA BB', 'DIEGO BA HI', 'EVA BA TO TE RA BB', NULL, 'tosa1');

INSERT INTO FUNCIONARIOS (ID, NOME, SENHA, TIPO, CODIGO, LOJA) VALUES
  ('A', 'ANA', 'd98091e19434fe237b7d2544f5996f37d567f1ac961c2d057d1aaffaae828cee', 'T', 1, 6),
  ('B', 'BRUNO', '784bbbc44a07241547767c78f2e71a17fd208213a84629f58dc918eba2100156', 'T', 2, 6),
  ('C', 'CAROL', 'ec1b26a5bf3c9597b2f242cd47c7fcee90ff9dbab30e2aaa22aa35b8233af9c6', 'T', 3, 6),
  ('D', 'DIEGO', 'b2c9f744084d8ae1ab94b9eedb0206b97a5cd252b22fbbdb114ed51ff5420274', 'T', 4, 6),
  ('E', 'EVA', 'fd1dbb223c013f2b65dac04f24cece27eb41c239019d8abfd587537c49578acd', 'T', 5, 6);

-- 13:00 of Carol's column, every week on today's weekday.
INSERT INTO Linhas (IdAgenda, Indice, data, DiaDaSemana, data_bloqueio)
SELECT 6, 314, '02/02/1902',
       CASE strftime('%w', 'now', 'localtime') WHEN '0' THEN 'Domingo' WHEN '1' THEN 'Segunda Feira'
            WHEN '2' THEN 'Terca Feira' WHEN '3' THEN 'Quarta Feira' WHEN '4' THEN 'Quinta Feira'
            WHEN '5' THEN 'Sexta Feira' ELSE 'Sabado' END,
       date('now', 'localtime');

-- Bookings: store, day (days from today), slot key, status, service, pet, breed, customer, mobile,
-- slot label, price, pick-up, pick-up state, groomer.
WITH b (loja, dias, indice, status, tipo, nome, raca, cliente, celular, memo, valor, buscar, buscar_status, ident) AS (VALUES
  (6, -1, 105, 7, 'B+RAÇ', 'BARTOLOMEU', 'POODLE', 'CARLA SOUZA', '980001105', 'B+RAÇ<>BARTOLOM-POODLE', 95, 'N', 0, 'A'),
  (6, -1, 211, 7, 'B+TES', 'MEL', 'SHIH TZU', 'JOAO LIMA', '980371211', 'B+TES<>MEL-SHIH TZU', 90, 'S', 4, 'B'),
  (6, -1, 317, 7, 'B+TOT4', 'THOR', 'GOLDEN RETRIEVER', 'ANA PAULA', '980741317', 'B+TOT4<>THOR-GOLDEN R', 75, 'N', 0, 'C'),
  (6, -1, 423, 7, 'B+TOT7', 'LUNA', 'LHASA APSO', 'MARCOS REIS', '981111423', 'B+TOT7<>LUNA-LHASA AP', 80, 'N', 0, 'D'),
  (6, -1, 502, 7, 'B+TES', 'BOB', 'YORKSHIRE', 'PATRICIA ALVES', '981481502', 'B+TES<>BOB-YORKSHIR', 90, 'N', 0, 'E'),
  (6, 0, 108, 0, 'B+TOT4', 'NINA', 'SPITZ ALEMAO', 'RENATO DIAS', '981851108', 'B+TOT4<>NINA-SPITZ AL', 75, 'N', 0, ' '),
  (6, 0, 214, 1, 'B+TOT7', 'FRIDA', 'BULDOGUE FRANCES', 'LUCIANA MOTA', '982221214', 'B+TOT7<>FRIDA-BULDOGUE', 80, 'S', 1, ' '),
  (6, 0, 320, 2, 'B+HIG', 'PIPOCA', 'SRD', 'FERNANDO COSTA', '982591320', 'B+HIG<>PIPOCA-SRD', 60, 'N', 0, ' '),
  (6, 0, 400, 3, 'B+TES', 'MIMI', 'PERSA', 'BEATRIZ RAMOS', '982961400', 'B+TES<>MIMI-PERSA', 90, 'N', 0, 'D'),
  (6, 0, 505, 6, 'B+TOT7', 'TOBIAS', 'LABRADOR', 'SERGIO NUNES', '983331505', 'B+TOT7<>TOBIAS-LABRADOR', 80, 'N', 0, 'E'),
  (6, 0, 111, 7, 'B+HIG', 'AMORA', 'MAINE COON', 'JULIANA PIRES', '983701111', 'B+HIG<>AMORA-MAINE CO', 60, 'S', 4, 'A'),
  (6, 0, 217, 0, 'BANHO', 'PACO', 'POODLE', 'DANIEL ROCHA', '984071217', 'BANHO<>PACO-POODLE', 45, 'N', 0, ' '),
  (6, 0, 323, 1, 'B+TOT10', 'BARTOLOMEU', 'POODLE', 'CARLA SOUZA', '984441323', 'B+TOT10<>BARTOLOM-POODLE', 85, 'N', 0, ' '),
  (6, 0, 402, 2, 'B+HIG', 'MEL', 'SHIH TZU', 'JOAO LIMA', '984811402', 'B+HIG<>MEL-SHIH TZU', 60, 'N', 0, ' '),
  (6, 1, 111, 0, 'B+TOT4', 'THOR', 'GOLDEN RETRIEVER', 'ANA PAULA', '985181111', 'B+TOT4<>THOR-GOLDEN R', 75, 'N', 0, ' '),
  (6, 1, 217, 0, 'B+TOT7', 'LUNA', 'LHASA APSO', 'MARCOS REIS', '985551217', 'B+TOT7<>LUNA-LHASA AP', 80, 'S', 1, ' '),
  (6, 1, 323, 0, 'B+HIG', 'BOB', 'YORKSHIRE', 'PATRICIA ALVES', '985921323', 'B+HIG<>BOB-YORKSHIR', 60, 'N', 0, ' '),
  (6, 1, 402, 0, 'B+TOT4', 'NINA', 'SPITZ ALEMAO', 'RENATO DIAS', '986291402', 'B+TOT4<>NINA-SPITZ AL', 75, 'N', 0, ' '),
  (6, 1, 508, 0, 'B+TOT7', 'FRIDA', 'BULDOGUE FRANCES', 'LUCIANA MOTA', '986661508', 'B+TOT7<>FRIDA-BULDOGUE', 80, 'N', 0, ' '),
  (6, 2, 114, 0, 'B+HIG', 'PIPOCA', 'SRD', 'FERNANDO COSTA', '987031114', 'B+HIG<>PIPOCA-SRD', 60, 'N', 0, ' '),
  (6, 2, 220, 0, 'BANHO', 'MIMI', 'PERSA', 'BEATRIZ RAMOS', '987401220', 'BANHO<>MIMI-PERSA', 45, 'S', 1, ' '),
  (6, 2, 300, 0, 'B+TOT4', 'TOBIAS', 'LABRADOR', 'SERGIO NUNES', '987771300', 'B+TOT4<>TOBIAS-LABRADOR', 75, 'N', 0, ' '),
  (6, 2, 405, 0, 'B+HIG', 'AMORA', 'MAINE COON', 'JULIANA PIRES', '988141405', 'B+HIG<>AMORA-MAINE CO', 60, 'N', 0, ' '),
  (6, 2, 511, 0, 'BANHO', 'PACO', 'POODLE', 'DANIEL ROCHA', '988511511', 'BANHO<>PACO-POODLE', 45, 'N', 0, ' '),
  (6, 3, 117, 0, 'B+TOT10', 'BARTOLOMEU', 'POODLE', 'CARLA SOUZA', '988881117', 'B+TOT10<>BARTOLOM-POODLE', 85, 'N', 0, ' '),
  (6, 3, 223, 0, 'BANHO', 'MEL', 'SHIH TZU', 'JOAO LIMA', '989251223', 'BANHO<>MEL-SHIH TZU', 45, 'S', 1, ' '),
  (6, 3, 302, 0, 'BANHO', 'THOR', 'GOLDEN RETRIEVER', 'ANA PAULA', '989621302', 'BANHO<>THOR-GOLDEN R', 45, 'N', 0, ' '),
  (6, 3, 408, 0, 'B+TOT10', 'LUNA', 'LHASA APSO', 'MARCOS REIS', '989991408', 'B+TOT10<>LUNA-LHASA AP', 85, 'N', 0, ' '),
  (6, 3, 514, 0, 'BANHO', 'BOB', 'YORKSHIRE', 'PATRICIA ALVES', '990361514', 'BANHO<>BOB-YORKSHIR', 45, 'N', 0, ' '),
  (6, 4, 120, 0, 'UNHA', 'NINA', 'SPITZ ALEMAO', 'RENATO DIAS', '990731120', 'UNHA<>NINA-SPITZ AL', 10, 'N', 0, ' '),
  (6, 4, 200, 0, 'BANHO', 'FRIDA', 'BULDOGUE FRANCES', 'LUCIANA MOTA', '991101200', 'BANHO<>FRIDA-BULDOGUE', 45, 'S', 1, ' '),
  (6, 4, 305, 0, 'BANHO', 'PIPOCA', 'SRD', 'FERNANDO COSTA', '991471305', 'BANHO<>PIPOCA-SRD', 45, 'N', 0, ' '),
  (6, 4, 411, 0, 'UNHA', 'MIMI', 'PERSA', 'BEATRIZ RAMOS', '991841411', 'UNHA<>MIMI-PERSA', 10, 'N', 0, ' '),
  (6, 4, 517, 0, 'B+BAB', 'TOBIAS', 'LABRADOR', 'SERGIO NUNES', '992211517', 'B+BAB<>TOBIAS-LABRADOR', 70, 'N', 0, ' '),
  (6, 5, 123, 0, 'B+RAÇ', 'AMORA', 'MAINE COON', 'JULIANA PIRES', '992581123', 'B+RAÇ<>AMORA-MAINE CO', 95, 'N', 0, ' '),
  (6, 5, 202, 0, 'UNHA', 'PACO', 'POODLE', 'DANIEL ROCHA', '992951202', 'UNHA<>PACO-POODLE', 10, 'S', 1, ' '),
  (6, 5, 308, 0, 'B+BAB', 'BARTOLOMEU', 'POODLE', 'CARLA SOUZA', '993321308', 'B+BAB<>BARTOLOM-POODLE', 70, 'N', 0, ' '),
  (6, 5, 414, 0, 'B+RAÇ', 'MEL', 'SHIH TZU', 'JOAO LIMA', '993691414', 'B+RAÇ<>MEL-SHIH TZU', 95, 'N', 0, ' '),
  (6, 5, 520, 0, 'B+TES', 'THOR', 'GOLDEN RETRIEVER', 'ANA PAULA', '994061520', 'B+TES<>THOR-GOLDEN R', 90, 'N', 0, ' '),
  (1, 0, 101, 0, 'BANHO', 'LUNA', 'LHASA APSO', 'MARCOS REIS', '994431101', 'BANHO<>LUNA-LHASA AP', 45, 'N', 0, ' '),
  (1, 0, 206, 1, 'B+BAB', 'BOB', 'YORKSHIRE', 'PATRICIA ALVES', '994801206', 'B+BAB<>BOB-YORKSHIR', 70, 'N', 0, ' '),
  (1, 0, 312, 3, 'B+RAÇ', 'NINA', 'SPITZ ALEMAO', 'RENATO DIAS', '995171312', 'B+RAÇ<>NINA-SPITZ AL', 95, 'N', 0, 'C'),
  (1, 0, 118, 7, 'B+TES', 'FRIDA', 'BULDOGUE FRANCES', 'LUCIANA MOTA', '995541118', 'B+TES<>FRIDA-BULDOGUE', 90, 'N', 0, 'A'),
  (2, 0, 101, 0, 'BANHO', 'PIPOCA', 'SRD', 'FERNANDO COSTA', '995911101', 'BANHO<>PIPOCA-SRD', 45, 'N', 0, ' '),
  (2, 0, 206, 1, 'BANHO', 'MIMI', 'PERSA', 'BEATRIZ RAMOS', '996281206', 'BANHO<>MIMI-PERSA', 45, 'N', 0, ' '),
  (2, 0, 312, 3, 'UNHA', 'TOBIAS', 'LABRADOR', 'SERGIO NUNES', '996651312', 'UNHA<>TOBIAS-LABRADOR', 10, 'N', 0, 'C'),
  (2, 0, 118, 7, 'B+BAB', 'AMORA', 'MAINE COON', 'JULIANA PIRES', '997021118', 'B+BAB<>AMORA-MAINE CO', 70, 'N', 0, 'A'),
  (3, 0, 101, 0, 'B+TOT7', 'PACO', 'POODLE', 'DANIEL ROCHA', '997391101', 'B+TOT7<>PACO-POODLE', 80, 'N', 0, ' '),
  (3, 0, 206, 1, 'BANHO', 'BARTOLOMEU', 'POODLE', 'CARLA SOUZA', '997761206', 'BANHO<>BARTOLOM-POODLE', 45, 'N', 0, ' '),
  (3, 0, 312, 3, 'B+TOT10', 'MEL', 'SHIH TZU', 'JOAO LIMA', '998131312', 'B+TOT10<>MEL-SHIH TZU', 85, 'N', 0, 'C'),
  (3, 0, 118, 7, 'BANHO', 'THOR', 'GOLDEN RETRIEVER', 'ANA PAULA', '998501118', 'BANHO<>THOR-GOLDEN R', 45, 'N', 0, 'A'),
  (5, 0, 101, 0, 'B+TES', 'LUNA', 'LHASA APSO', 'MARCOS REIS', '998871101', 'B+TES<>LUNA-LHASA AP', 90, 'N', 0, ' '),
  (5, 0, 206, 1, 'B+TOT7', 'BOB', 'YORKSHIRE', 'PATRICIA ALVES', '999241206', 'B+TOT7<>BOB-YORKSHIR', 80, 'N', 0, ' '),
  (5, 0, 312, 3, 'B+HIG', 'NINA', 'SPITZ ALEMAO', 'RENATO DIAS', '999611312', 'B+HIG<>NINA-SPITZ AL', 60, 'N', 0, 'C'),
  (5, 0, 118, 7, 'BANHO', 'FRIDA', 'BULDOGUE FRANCES', 'LUCIANA MOTA', '999981118', 'BANHO<>FRIDA-BULDOGUE', 45, 'N', 0, 'A')
)
INSERT INTO AGENDA (LOJA, DATA, INDICE, STATUS, USUARIO, DATA_MARCADO, H_MARCADO, TOSADOR, PACOTE, TIPO, NOME, RACA,
                    DDD_FONE, FONE, DDD_CELULAR, CELULAR, CLIENTE, OBS, MEMO, AVISO_SMS, VALOR, PAGO, PAGO_VALOR,
                    USUARIO_PAGO, BUSCAR, BUSCAR_STATUS, BUSCAR_ENDERECO, IDENT)
SELECT loja, strftime('%d/%m/%Y', 'now', 'localtime', dias || ' day'), indice, status, '002 - JOAO ATENDENTE',
       date('now', 'localtime', (dias - 2) || ' day'), '10:00:00', ' ', 'N', tipo, nome, raca, '19', ' ', '19',
       celular, cliente, ' ', memo, 'S', valor, CASE WHEN status = 7 THEN 'S' ELSE 'N' END,
       CASE WHEN status = 7 THEN valor ELSE 0 END, ' ', buscar, buscar_status,
       CASE WHEN buscar = 'S' THEN 'RUA DAS FLORES, 10' ELSE ' ' END, ident
FROM b;

-- Clinic diary: a few lines of today and tomorrow for the demo clinics (stores 1 and 3) and the
-- surgery diary (store 0).
INSERT INTO VET (data, indice, memo, LOJA) VALUES
  (date('now'), 1, '09:00 THOR - RETORNO DERMATITE - MARIANA', 1),
  (date('now'), 3, '10:00 MEL - VACINA V10 - MARIANA', 1),
  (date('now'), 6, '14:30 BIDU - CONSULTA OTITE - ROBERTO', 1),
  (date('now', '+1 day'), 2, '09:30 NINA - CHECK-UP ANUAL - JULIANA', 1),
  (date('now'), 2, '11:00 REX - CONSULTA - CLIENTE NOVO', 3),
  (date('now', '+1 day'), 1, '08:00 CASTRACAO - NINA (JEJUM 12H)', 0);

-- Grooming packages of agenda 6: yesterday's, still unpaid (a mode "L" run cancels it), and today's,
-- waiting at the cashier. Four weekly visits each, carrying the package key that their bill in
-- HISTORICO_CLINICO carries too.
WITH pacote (chave, indice, inicio, tipo, nome, raca, celular, cliente, valor) AS (VALUES
  (strftime('%d-%m-', 'now', 'localtime', '-1 day') || substr(strftime('%Y', 'now', 'localtime', '-1 day'), 3)
   || ' 15:40:00 73216', 125, 1, 'B+HIG', 'LULU', 'POODLE', '991234567', 'TERESA LOPES', 60),
  (strftime('%d-%m-', 'now', 'localtime') || substr(strftime('%Y', 'now', 'localtime'), 3) || ' 09:10:00 51836',
   226, 2, 'BANHO', 'REX', 'BEAGLE', '992345678', 'ANA SOUZA', 45)
), semana (dias) AS (VALUES (0), (7), (14), (21))
INSERT INTO AGENDA (LOJA, DATA, INDICE, STATUS, USUARIO, DATA_MARCADO, H_MARCADO, PACOTE, TIPO, NOME, RACA,
                    DDD_FONE, FONE, DDD_CELULAR, CELULAR, CLIENTE, OBS, MEMO, AVISO_SMS, VALOR, PAGO, PAGO_VALOR,
                    USUARIO_PAGO, BUSCAR, BUSCAR_STATUS, BUSCAR_VALOR, BUSCAR_ENDERECO, IDENT)
SELECT 6, strftime('%d/%m/%Y', 'now', 'localtime', (inicio + dias) || ' day'), indice, 0, '002 - JOAO ATENDENTE',
       date('now', 'localtime', (inicio - 2) || ' day'), '10:00:00', 'A', tipo, nome, raca, '19', '32321234', '19',
       celular, cliente, '', tipo || '<>' || nome || '-' || raca, 'S', valor, 'S', valor, '002 - JOAO ATENDENTE',
       'N', 0, 0, chave, ' '
FROM pacote, semana;
