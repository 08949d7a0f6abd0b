import { describe, expect, it } from 'vitest';
import { acharColuna, emLotes, lerCandidatos, telefonesDaPlanilha, type CampoCliente } from './importacao';
import { lerCsv } from './lerCsv';

describe('acharColuna', () => {
  it.each<[string[], CampoCliente, string | null]>([
    [['nome', 'celular', 'cpf'], 'telefone', 'celular'],
    [['nome completo', 'fone'], 'nome', 'nome completo'],
    [['nome fantasia', 'razao social'], 'nome', 'razao social'], // an exact alias beats containment
    [['nome do cliente', 'cliente'], 'nome', 'cliente'], // exact aliases in alias order
    [['contato', 'telefone'], 'telefone', 'telefone'],
    [['tel. residencial', 'whatsapp do cliente'], 'telefone', 'whatsapp do cliente'], // alias order first
    [['cpf/cnpj'], 'cpf', 'cpf/cnpj'],
    [['observacoes gerais'], 'observacao', 'observacoes gerais'],
    [['email'], 'telefone', null],
  ])('%j → %s', (colunas, campo, esperado) => {
    expect(acharColuna(colunas, campo)).toBe(esperado);
  });
});

describe('lerCandidatos', () => {
  const ler = (texto: string, naLoja: string[] = []) => lerCandidatos(lerCsv(texto), new Set(naLoja));
  const problemas = (texto: string, naLoja: string[] = []) => {
    const r = ler(texto, naLoja);
    return r.ok ? r.candidatos.map((c) => c.problema) : r.erro;
  };

  it('tidies names, keeps phone digits, drops a CPF with wrong check digits, empties become null', () => {
    const r = ler('Nome completo;Celular;CPF;Endereço;Obs\nJOÃO DA SILVA;+55 (11) 98888-7777;529.982.247-25;;\nana;1133334444;111.222.333-44;Rua A, 1;vip');
    expect(r).toEqual({
      ok: true,
      candidatos: [
        { nome: 'João da Silva', telefone: '5511988887777', cpf: '52998224725', endereco: null, observacao: null, problema: null },
        { nome: 'Ana', telefone: '1133334444', cpf: null, endereco: 'Rua A, 1', observacao: 'vip', problema: null },
      ],
    });
  });

  it.each<[string, string, string[], (string | null)[]]>([
    ['no name, short phone', 'nome;tel\n ;11988887777\nA;11988887777\nAna;119888', [], ['sem nome', 'sem nome', 'telefone incompleto']],
    ['same name in other case and same phone', 'nome;tel\nANA LIMA;11988887777\nana lima;(11) 98888-7777', [], [null, 'repetido na planilha']],
    ['same name, two phones', 'nome;tel\nAna;11988887777\nAna;11977776666', [], [null, null]],
    ['one phone under two names', 'nome;tel\nAna;11988887777\nBia;11988887777', [], [null, 'telefone repetido na planilha']],
    ['a phone the store holds', 'nome;tel\nAna;11988887777\nBia;11977776666', ['11977776666'], [null, 'telefone já cadastrado']],
    ['over 20 digits', 'nome;tel\nAna;119888877771198888777', [], ['telefone inválido']],
    // A skipped row does not claim its phone for the rows after it.
    ['skipped rows claim nothing', 'nome;tel\nAna;11988887777\nAna;11988887777\nBia;11988887777', [], [null, 'repetido na planilha', 'telefone repetido na planilha']],
  ])('%s', (_caso, texto, naLoja, esperado) => {
    expect(problemas(texto, naLoja)).toEqual(esperado);
  });

  it('names the columns it found when name or phone is missing', () => {
    expect(problemas('Nome;E-mail\nAna;a@b')).toBe('A planilha precisa de uma coluna de nome e uma de telefone. Encontrei: nome, e-mail.');
    expect(problemas('')).toBe('A planilha precisa de uma coluna de nome e uma de telefone. Encontrei: nenhuma coluna.');
  });

  it('asks the store only about the phones it could hold, once each', () => {
    expect(telefonesDaPlanilha(lerCsv('nome;fone\nA;11988887777\nB;(11) 98888-7777\nC;119\nD;1198888777711988887777'))).toEqual(['11988887777']);
  });
});

describe('emLotes', () => {
  it('450 rows go as 200, 200 and 50', () => {
    expect(emLotes(Array.from({ length: 450 }, (_, i) => i)).map((l) => l.length)).toEqual([200, 200, 50]);
    expect(emLotes([])).toEqual([]);
  });
});
