-- Demo central appointment book: the stores of the book, professional 7 (the day grid's first
-- choice) and two others with their agendas and services, the bookable hours, one lunch-time block,
-- two customers with their pets, and today's appointments of professional 7 in every status.
USE faunoradb4;

-- Two services besides the grooming book's six baths, neither offered for booking on its own.
INSERT INTO servicosDisponiveis (idServico, servico, nomeReduzido, servicoPrincipal) VALUES
  (7, 'HIDRATACAO', 'HIDRAT', 0), (8, 'CORTE DE UNHAS', 'UNHAS', 0);

INSERT INTO lojas (idloja, nomeFantasia, idempresa, statusloja) VALUES
  (1, 'CENTRO', 1, 1), (2, 'JARDIM AMERICA', 1, 1), (3, 'VILA NOVA', 1, 1), (6, 'PARQUE DAS AGUAS', 1, 0),
  (90, 'PET PARCEIRO', 2, 1);

INSERT INTO profissionais (idprofissional, nomeProfissional, idloja) VALUES
  (7, 'ANA TOSADORA', 1), (8, 'BRUNO TOSADOR', 1), (9, 'CARLA BANHISTA', 2);
INSERT INTO profissional_servico (idprofissional, idservico) VALUES
  (7, 1), (7, 2), (7, 3), (7, 7), (7, 8), (8, 1), (8, 3), (8, 5), (9, 1), (9, 2);

INSERT INTO agendas (idagenda, idProfissional, idLoja, Coluna, Nome) VALUES
  (1, 7, 1, 1, 'BANHO 1'), (2, 7, 1, 2, 'BANHO 2'), (3, 7, 1, 3, 'TOSA'), (4, 8, 1, 1, 'BRUNO'), (5, 9, 2, 1, 'CARLA');
INSERT INTO agenda_servico (idagenda, idservico) VALUES
  (1, 1), (1, 2), (2, 1), (2, 2), (3, 2), (3, 3), (4, 1), (4, 3), (4, 5), (5, 1), (5, 2);

INSERT INTO horarios (hora) VALUES
  ('08:00:00'), ('08:30:00'), ('09:00:00'), ('09:30:00'), ('10:00:00'), ('10:30:00'), ('11:00:00'), ('11:30:00'),
  ('12:00:00'), ('12:30:00'), ('13:00:00'), ('13:30:00'), ('14:00:00'), ('14:30:00'), ('15:00:00'), ('15:30:00'),
  ('16:00:00'), ('16:30:00'), ('17:00:00'), ('17:30:00');

-- Ana's grooming table is closed at noon, every day, for every service.
INSERT INTO restricaoHora (idagenda, idprofissional, hora, data, DiaSemana, idservico) VALUES
  (3, 7, '12:00:00', '0000-00-00', '', 0);

INSERT INTO clientes (idcliente, nome, cpf, ddd, telefone, ddd_celular, celular) VALUES
  (1, 'MARIA SILVA', '12345678909', '11', '33334444', '11', '987654321'),
  (2, 'JOSE SANTOS', '98765432100', '11', '', '11', '912345678');
INSERT INTO pet_cadastro (idpet_cadastro, nome, raca, cpf_cliente, enabled) VALUES
  (1, 'BOLINHA DE NEVE', 'SHIH TZU', '12345678909', 1), (2, 'THOR', 'GOLDEN RETRIEVER', '12345678909', 1),
  (3, 'MIMI', 'PERSA', '98765432100', 1), (4, 'VELHINHO', 'POODLE', '12345678909', 0);

-- Today's day of professional 7: registered pets (as other channels write them, without a name of
-- their own) and walk-ins, from booked to gone.
INSERT INTO agendamentos (idLoja, idProfissional, idAgenda, Data, Hora, idServico, idpet_Cadastro, idCliente,
                          OrigemAgendamento, status, cliente, idracas, nome, fone, dataChegada, dataInicio, dataFim, dataEmbora) VALUES
  (1, 7, 1, CURDATE(), '08:00:00', 1, 1, 1, 'SITE', 4, NULL, NULL, NULL, NULL,
   CURDATE() + INTERVAL 8 HOUR, CURDATE() + INTERVAL 8 HOUR + INTERVAL 10 MINUTE,
   CURDATE() + INTERVAL 9 HOUR, CURDATE() + INTERVAL 9 HOUR + INTERVAL 15 MINUTE),
  (1, 7, 2, CURDATE(), '09:00:00', 2, 2, 1, 'SITE', 2, NULL, NULL, NULL, NULL,
   CURDATE() + INTERVAL 9 HOUR, CURDATE() + INTERVAL 9 HOUR + INTERVAL 5 MINUTE, NULL, NULL),
  (1, 7, 1, CURDATE(), '10:00:00', 1, 0, 0, 'LOJA', 1, 'CARLOS LIMA',
   (SELECT idraca FROM pet_racas WHERE raca = 'POODLE' LIMIT 1), 'REX', '11999990000',
   CURDATE() + INTERVAL 9 HOUR + INTERVAL 50 MINUTE, NULL, NULL, NULL),
  (1, 7, 3, CURDATE(), '11:00:00', 3, 3, 2, 'SITE', 3, NULL, NULL, NULL, NULL,
   CURDATE() + INTERVAL 10 HOUR, CURDATE() + INTERVAL 10 HOUR + INTERVAL 30 MINUTE, CURDATE() + INTERVAL 12 HOUR, NULL),
  (1, 7, 1, CURDATE(), '14:00:00', 1, 0, 0, 'LOJA', 0, 'FERNANDA COSTA',
   (SELECT idraca FROM pet_racas WHERE raca = 'YORKSHIRE' LIMIT 1), 'PIPOCA', '11988887777', NULL, NULL, NULL, NULL),
  (1, 7, 2, CURDATE(), '15:30:00', 2, 1, 1, 'LOJA', 0, 'MARIA SILVA',
   (SELECT idraca FROM pet_racas WHERE raca = 'SHIH TZU' LIMIT 1), 'BOLINHA DE NEVE', '11987654321', NULL, NULL, NULL, NULL),
  (1, 7, 1, CURDATE() + INTERVAL 1 DAY, '09:30:00', 1, 0, 0, 'LOJA', 0, 'CARLOS LIMA',
   (SELECT idraca FROM pet_racas WHERE raca = 'POODLE' LIMIT 1), 'REX', '11999990000', NULL, NULL, NULL, NULL);

INSERT INTO servicosRealizados (idAgendamento, IdLoja, idProfissional, idServico, valor, pago) VALUES
  (1, '', '', 1, 55.00, 0), (1, '', '', 8, 15.00, 0);
