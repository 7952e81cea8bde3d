-- Demo clinic ledger and clinical history for the demo pets of CADASTRO_97: items entered by the demo
-- veterinarians, some billed on a guide and paid at store 1, and a few history entries.
INSERT INTO VACINAS (PET_CODIGO, CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE, VAC_USUARIO, VAC_DATA, VAC_HORA, VAC_CODIGO,
                     VAC_DESCRICAO, VAC_QTD, VAC_VALOR, VAC_TOTAL, VAC_OBS, VAC_AVISAR, VAC_PROXIMA, VAC_AVISADO,
                     VAC_FATURADO, VAC_FATURADO_DATA, VAC_FATURADO_HORA, VAC_FATURADO_USUARIO, VAC_PAGO, VAC_LOJA) VALUES
  (1, 'MARIANA COSTA', '12345678901', '11987001122', '001 - HELENA', date('now', '-20 day'), '10:15:00', '3101',
   'VT VAC V10 CANINA', 1, 89.9, 89.9, ' ', 1, date('now', '+345 day'), 'N',
   1, date('now', '-20 day'), '10:40:00', '001 - HELENA', 1, '1'),
  (1, 'MARIANA COSTA', '12345678901', '11987001122', '001 - HELENA', date('now', '-20 day'), '10:20:00', '3201',
   'VT VERMIFUGO 10KG', 2, 24.5, 49.0, 'UM COMPRIMIDO AGORA, OUTRO EM 15 DIAS', 1, date('now', '+70 day'), 'N',
   1, date('now', '-20 day'), '10:40:00', '001 - HELENA', 1, '1'),
  (1, 'MARIANA COSTA', '12345678901', '11987001122', '002 - RAFAEL', date('now', '-2 day'), '16:05:00', '3301',
   'VT CONSULTA', 1, 120.0, 120.0, ' ', 0, NULL, 'S', 0, NULL, NULL, NULL, 0, NULL),
  (2, 'MARIANA COSTA', '12345678901', '11987001122', '002 - RAFAEL', date('now', '-60 day'), '09:30:00', '3102',
   'VT VAC ANTIRRABICA', 1, 65.0, 65.0, ' ', 1, date('now', '+305 day'), 'N',
   1, date('now', '-60 day'), '09:50:00', '002 - RAFAEL', 1, '1'),
  (3, 'ROBERTO ALVES', '23456789012', '11976003344', '001 - HELENA', date('now', '-1 day'), '11:00:00', '3401',
   'VT BANHO TERAPEUTICO', 1, 70.0, 70.0, ' ', 0, NULL, 'S', 1, date('now', '-1 day'), '11:30:00', '001 - HELENA', 1, '3');

INSERT INTO HISTORICO_CLINICO (PET_CODIGO, DATA, HORA, MEMO, ORIGEM, USUARIO) VALUES
  (1, date('now', '-20 day'), '10:10:00', 'CONSULTA DE ROTINA. ANIMAL ATIVO, MUCOSAS NORMAIS. APLICADA V10 E VERMIFUGO.', 1, '001 - HELENA'),
  (1, date('now', '-2 day'), '16:00:00', 'COCEIRA NAS PATAS HA UMA SEMANA. SUSPEITA DE DERMATITE ALERGICA. ORIENTADA TROCA DE RACAO.', 1, '002 - RAFAEL'),
  (3, date('now', '-1 day'), '10:45:00', 'OTITE LEVE NO OUVIDO ESQUERDO. LIMPEZA E BANHO TERAPEUTICO.', 1, '001 - HELENA');

-- The bills of the demo grooming packages (see AGENDA_TOSA): yesterday's, unpaid, which a mode "L" run
-- cancels, and today's, waiting at the cashier.
INSERT INTO VACINAS (PET_CODIGO, CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE, VAC_USUARIO, VAC_DATA, VAC_HORA, VAC_CODIGO,
                     VAC_DESCRICAO, VAC_QTD, VAC_VALOR, VAC_TOTAL, VAC_AVISAR, VAC_AVISADO, VAC_FATURADO,
                     VAC_FATURADO_USUARIO, VAC_PAGO) VALUES
  (-1, '_PACOTE - LULU - POODLE - 15:40:00', '', '991234567', '002 - JOAO ATENDENTE', date('now', 'localtime', '-1 day'),
   '15:40:00', '9CV9', 'PACOTE BANHO/TOSA/TRANSP', 1, 216.0, 216.0, 0, 'S', 0,
   strftime('%d-%m-', 'now', 'localtime', '-1 day') || substr(strftime('%Y', 'now', 'localtime', '-1 day'), 3)
   || ' 15:40:00 73216', 0),
  (-1, '_PACOTE - REX - BEAGLE - 09:10:00', '', '992345678', '002 - JOAO ATENDENTE', date('now', 'localtime'),
   '09:10:00', '9CV9', 'PACOTE BANHO/TOSA/TRANSP', 1, 162.0, 162.0, 0, 'S', 0,
   strftime('%d-%m-', 'now', 'localtime') || substr(strftime('%Y', 'now', 'localtime'), 3) || ' 09:10:00 51836', 0);
