import { useEffect, useId, useRef, useState, type FormEvent } from 'react';
import { Trash2 } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarMoeda, paraNumero } from '../../core/formatacao';
import { buscarServicosCatalogo, type ServicoCatalogo } from '../api/catalogo';
import type { ServicoOrdem } from '../api/detalhe';
import { lancarServico, removerServico } from '../api/linhasOrdem';
import { Botao, Campo } from '../kit';
import { lerValor, valorParaCampo } from '../regras/valores';
import { useBuscaCatalogo } from './useBuscaCatalogo';

interface Props {
  ordemId: string;
  linhas: ServicoOrdem[];
  onErro: (texto: string) => void;
  onMudou: () => Promise<void>;
}

const VALOR_INVALIDO = 'Informe a descrição e um valor válido';

// Same letters and case: another spelling is a free-text service.
const exato = (texto: string, lista: ServicoCatalogo[]) => lista.find((s) => s.nome === texto);

/** "Serviços": the labour charged, from the catalogue or typed freely. Mount with `key` = the order id. */
export function SecaoServicos({ ordemId, linhas, onErro, onMudou }: Props) {
  const [descricao, setDescricao] = useState('');
  const [valor, setValor] = useState('');
  const [lancando, setLancando] = useState(false);
  const sugestoes = useBuscaCatalogo(buscarServicosCatalogo, descricao);
  // Kept from the first press until success or an edit, so a press after a lost answer adds nothing twice.
  const idLancamento = useRef<string | null>(null);
  const idLista = useId();

  // The catalogue price fills an empty "Valor" when the text is exactly a suggested name, once per
  // text: a price the person cleared stays cleared.
  const preenchidoPara = useRef('');
  useEffect(() => {
    if (valor !== '' || preenchidoPara.current === descricao) return;
    const servico = exato(descricao, sugestoes.itens);
    if (!servico) return;
    preenchidoPara.current = descricao;
    setValor(valorParaCampo(servico.preco_padrao));
  }, [descricao, sugestoes.itens, valor]);

  function editar(mudanca: () => void) {
    idLancamento.current = null;
    mudanca();
  }

  async function lancar(e: FormEvent) {
    e.preventDefault();
    const texto = descricao.trim();
    const centavos = lerValor(valor);
    if (texto === '' || centavos === null) {
      onErro(VALOR_INVALIDO);
      return;
    }
    setLancando(true);
    try {
      const servico = exato(texto, sugestoes.itens) ?? exato(texto, await buscarServicosCatalogo(texto));
      idLancamento.current ??= crypto.randomUUID();
      await lancarServico({ id: idLancamento.current, ordemId, descricao: texto, centavos, servicoId: servico?.id ?? null });
      idLancamento.current = null;
      setDescricao('');
      setValor('');
      await onMudou();
    } catch (erro) {
      onErro(traduzirErro(erro));
    } finally {
      setLancando(false);
    }
  }

  async function remover(id: string) {
    try {
      await removerServico(id);
      await onMudou();
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }

  const total = linhas.reduce((soma, l) => soma + Math.round(paraNumero(l.preco) * 100), 0) / 100;

  return (
    <div className="flex flex-col gap-3 text-sm">
      {linhas.length === 0 ? (
        <p className="text-texto-fraco">Nenhum serviço lançado.</p>
      ) : (
        <ul className="flex flex-col divide-y divide-borda">
          {linhas.map((l) => (
            <li key={l.id} className="flex items-center gap-2 py-1.5">
              <span className="min-w-0 flex-1">{l.descricao}</span>
              <span className="tabular-nums">{formatarMoeda(l.preco)}</span>
              <Botao variante="fantasma" tamanho="sm" aria-label={`Remover ${l.descricao}`} onClick={() => void remover(l.id)}>
                <Trash2 size={14} />
              </Botao>
            </li>
          ))}
        </ul>
      )}
      <p className="flex justify-between font-medium">
        <span>Total em serviços</span>
        <span className="tabular-nums">{formatarMoeda(total)}</span>
      </p>
      <form className="flex flex-wrap items-end gap-2" onSubmit={(e) => void lancar(e)}>
        <Campo
          rotulo="Serviço"
          className="min-w-48 flex-1"
          placeholder="Troca de tela, limpeza…"
          list={idLista}
          autoComplete="off"
          value={descricao}
          onChange={(e) => editar(() => setDescricao(e.target.value))}
        />
        <datalist id={idLista}>
          {sugestoes.itens.map((s) => (
            <option key={s.id} value={s.nome} />
          ))}
        </datalist>
        <Campo
          rotulo="Valor"
          className="w-32"
          prefixo="R$"
          inputMode="decimal"
          placeholder="0,00"
          value={valor}
          onChange={(e) => editar(() => setValor(e.target.value))}
        />
        <Botao type="submit" disabled={lancando}>
          Lançar
        </Botao>
      </form>
    </div>
  );
}
