-- Demo chain: six stores (letters A to F), the distribution centre "CD" and the head office (99),
-- with the store lists of both schemas agreeing, the active message template and geocoding key, and
-- the current program version.
USE faunoradb2;

INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja, numeroLive, preInaugura, ativo, cnpj, DADOS) VALUES
  (1,  1,  'CENTRO',          'LJ01 CENTRO',     'A', '101', 0, 1, '11222333000101', 'Faunora Pet Centro - Rua das Flores, 120 - Centro'),
  (2,  2,  'JARDIM AMERICA',  'LJ02 JARDIM',     'B', '102', 0, 1, '11222333000282', 'Faunora Pet Jardim America - Av. Brasil, 845'),
  (3,  3,  'VILA NOVA',       'LJ03 VILA NOVA',  'C', '103', 0, 1, '11222333000363', 'Faunora Pet Vila Nova - Rua Sete de Setembro, 33'),
  (4,  4,  'SHOPPING NORTE',  'LJ04 SHOPPING',   'D', '104', 0, 1, '11222333000444', 'Faunora Pet Shopping Norte - Loja 212'),
  (5,  5,  'BOA VISTA',       'LJ05 BOA VISTA',  'E', '105', 0, 1, '11222333000525', 'Faunora Pet Boa Vista - Av. Santos Dumont, 1500'),
  (6,  6,  'PARQUE DAS AGUAS','LJ06 PARQUE',     'F', '106', 1, 1, '11222333000606', 'Faunora Pet Parque das Aguas - em inauguracao'),
  (50, 50, 'CENTRO DE DISTRIBUICAO', 'CD',       'Y', '150', 0, 1, '11222333000790', 'Faunora Distribuicao - Rod. BR-101, km 12'),
  (99, 99, 'ESCRITORIO',      'MATRIZ',          'W', '199', 0, 1, '11222333000870', 'Faunora Pet Escritorio Central');

DELETE FROM versao;
INSERT INTO versao (Major, Minor, Revision) VALUES (5, 1, 971);

INSERT INTO urlSMS (url, ativo) VALUES
  ('http://127.0.0.1:9/sms/envio?conta=demo&fone=<CELULAR>&texto=<MSG>&dia=<DIA>/<MES>/<ANO>&hora=<HORA>:<MINUTO>', 1),
  ('http://127.0.0.1:9/sms-antigo/envio?fone=<CELULAR>&texto=<MSG>', 0);

INSERT INTO apiGoogleKey (apikey, ativo) VALUES
  ('demo-chave-geocodificacao-0001', 1),
  ('demo-chave-geocodificacao-antiga', 0);

USE faunoradb4;

INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive, Tosa, vet, Ativo, email, Latitude, Longitude, RaioEcommerce) VALUES
  (1,  'CENTRO',           'LJ01 CENTRO',    11, 6,  1,  1, 'centro@lojas.faunora.local',     -23.5489, -46.6388, 5),
  (2,  'JARDIM AMERICA',   'LJ02 JARDIM',    12, 2,  -1, 1, 'jardim@lojas.faunora.local',     -23.5702, -46.6672, 4),
  (3,  'VILA NOVA',        'LJ03 VILA NOVA', 13, 3,  3,  1, 'vilanova@lojas.faunora.local',   -23.5321, -46.6101, 4),
  (4,  'SHOPPING NORTE',   'LJ04 SHOPPING',  14, -1, -1, 1, 'shopping@lojas.faunora.local',   -23.4987, -46.6250, 0),
  (5,  'BOA VISTA',        'LJ05 BOA VISTA', 15, 5,  -1, 1, 'boavista@lojas.faunora.local',   -23.6012, -46.6950, 6),
  (6,  'PARQUE DAS AGUAS', 'LJ06 PARQUE',    16, -1, -1, 0, 'parque@lojas.faunora.local',     -23.6200, -46.7100, 0),
  (99, 'ESCRITORIO',       'MATRIZ',         99, -1, -1, 0, 'escritorio@faunora.local',       -23.5505, -46.6333, 0);
