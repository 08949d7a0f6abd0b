import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { Check, Square, Trash2 } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarMoeda, hojeIso, lerMoeda, mascaraMoeda } from '../../core/formatacao';
import { listarEncomendas, marcarChegada, registrarEncomenda, removerEncomenda, type Encomenda } from '../api/encomendas';
import { Botao, Campo } from '../kit';
import { situacaoEncomenda } from '../regras/encomendas';

interface Props {
  ordemId: string;
  onErro: (texto: string) => void;
}

const FORM_VAZIO = { descricao: '', fornecedor: '', custo: '', previsao: '' };

/** "Peças encomendadas": a follow-up list of its own; it never changes the order's values. Key = order id. */
export function SecaoEncomendas({ ordemId, onErro }: Props) {
  const [lista, setLista] = useState<Encomenda[] | null>(null);
  const [aberto, setAberto] = useState(false);
  const [form, setForm] = useState(FORM_VAZIO);
  const [gravando, setGravando] = useState(false);
  // Kept from the first press until success or an edit, so a press after a lost answer adds nothing twice.
  const idGravacao = useRef<string | null>(null);

  const ler = useCallback(async () => {
    try {
      setLista(await listarEncomendas(ordemId));
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }, [ordemId, onErro]);

  useEffect(() => {
    void ler();
  }, [ler]);

  async function mudar(acao: () => Promise<void>) {
    try {
      await acao();
      await ler();
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }

  function editar(campo: keyof typeof FORM_VAZIO, valor: string) {
    idGravacao.current = null;
    setForm((f) => ({ ...f, [campo]: valor }));
  }

  async function gravar(e: FormEvent) {
    e.preventDefault();
    setGravando(true);
    idGravacao.current ??= crypto.randomUUID();
    const nova = {
      id: idGravacao.current,
      ordemId,
      descricao: form.descricao.trim(),
      fornecedor: form.fornecedor.trim() || null,
      centavos: Math.round(lerMoeda(form.custo) * 100),
      previsao: form.previsao || null,
    };
    try {
      await registrarEncomenda(nova);
      idGravacao.current = null;
      setForm(FORM_VAZIO);
      setAberto(false);
      await ler();
    } catch (erro) {
      onErro(traduzirErro(erro));
    } finally {
      setGravando(false);
    }
  }

  const hoje = hojeIso();

  return (
    <div className="flex flex-col gap-3 text-sm">
      {lista === null ? (
        <p className="text-texto-fraco">Carregando…</p>
      ) : lista.length === 0 ? (
        <p className="text-texto-fraco">Nada encomendado para esta OS.</p>
      ) : (
        <ul className="flex flex-col divide-y divide-borda">
          {lista.map((e) => {
            const chegou = e.chegou_em !== null;
            const situacao = situacaoEncomenda(e, hoje);
            const rotulo = chegou ? 'Marcar como não chegada' : 'Marcar que chegou';
            return (
              <li key={e.id} className="flex items-center gap-2 py-1.5">
                <button
                  type="button"
                  title={rotulo}
                  aria-label={rotulo}
                  onClick={() => void mudar(() => marcarChegada(e.id, !chegou))}
                  className={chegou ? 'rounded bg-ok text-white' : 'text-texto-apagado hover:text-texto'}
                >
                  {chegou ? <Check size={18} /> : <Square size={18} />}
                </button>
                <div className="min-w-0 flex-1">
                  <p className={chegou ? 'text-texto-apagado line-through' : ''}>{e.descricao}</p>
                  <p className={`text-xs ${situacao.atrasada ? 'text-erro' : 'text-texto-fraco'}`}>{situacao.texto}</p>
                </div>
                <span className="tabular-nums">{formatarMoeda(e.custo)}</span>
                <Botao
                  variante="fantasma"
                  tamanho="sm"
                  aria-label={`Remover ${e.descricao}`}
                  onClick={() => void mudar(() => removerEncomenda(e.id))}
                >
                  <Trash2 size={14} />
                </Botao>
              </li>
            );
          })}
        </ul>
      )}
      {aberto ? (
        <form className="flex flex-col gap-2 rounded-md border border-borda p-3" onSubmit={(e) => void gravar(e)}>
          <Campo
            rotulo="O que foi encomendado"
            placeholder="Tela Galaxy A54 original"
            value={form.descricao}
            onChange={(e) => editar('descricao', e.target.value)}
          />
          <div className="grid grid-cols-1 gap-2 md:grid-cols-3">
            <Campo rotulo="Fornecedor" dica="Opcional" value={form.fornecedor} onChange={(e) => editar('fornecedor', e.target.value)} />
            <Campo
              rotulo="Custo"
              prefixo="R$"
              placeholder="0,00"
              inputMode="numeric"
              value={form.custo}
              onChange={(e) => editar('custo', mascaraMoeda(e.target.value))}
            />
            <Campo
              rotulo="Prometida para"
              type="date"
              min={hoje}
              value={form.previsao}
              onChange={(e) => editar('previsao', e.target.value)}
            />
          </div>
          <div className="flex justify-end gap-2">
            <Botao onClick={() => setAberto(false)}>Cancelar</Botao>
            <Botao type="submit" variante="primario" disabled={form.descricao.trim().length < 2 || gravando}>
              {gravando ? 'Gravando…' : 'Gravar encomenda'}
            </Botao>
          </div>
        </form>
      ) : (
        <div>
          <Botao tamanho="sm" onClick={() => setAberto(true)}>
            Registrar peça encomendada
          </Botao>
        </div>
      )}
    </div>
  );
}
